/*
 * Runs the life of a tip as a state machine that touches no window: advanceTip takes one event,
 * changes the TipState and returns a mask of actions for the caller to carry out. A mouse move
 * onto the item's hot rectangle takes it from Waiting to Delaying, enough ticks take it to Shown,
 * and hiding takes it to Suppressed. If a requested timer cannot be started, the caller must
 * report that with timerFailedTipEvent.
 */
#include "views/listtip_state.h"

#include <string.h>

namespace {

bool isVisibleOrDelaying(const TipState& tip) {
  return tip.state == TipPhase::Shown || tip.state == TipPhase::Delaying;
}

// Suppressed keeps arm from bringing the tip back while the mouse stays on the item; the timer is
// left running.
void hide(TipState& tip, uint32_t& actions) {
  if (!isVisibleOrDelaying(tip)) return;
  actions |= kTipHideWindow;
  tip.state = TipPhase::Suppressed;
}

// Unlike hide, this also stops the timer and clears TipShown, so the next arm uses kTipDelayTicks
// again. It does nothing in NoItem, so callers set that state after calling it.
void cancel(TipState& tip, uint32_t& actions) {
  if (tip.state == TipPhase::NoItem) return;
  hide(tip, actions);
  if (tip.flags & TipTimer) actions |= kTipStopTimer;
  tip.flags &= ~(TipTimer | TipShown);
  tip.state = TipPhase::Waiting;
}

// With the cursor off the hot rectangle the tip can be armed again; otherwise it stays Suppressed
// until the mouse moves off.
void hideAndCheck(TipState& tip, TipPoint cursor, uint32_t& actions) {
  if (!isVisibleOrDelaying(tip)) return;
  hide(tip, actions);
  if (!rectContains(tip.item.hot, cursor)) tip.state = TipPhase::Waiting;
}

// Acts from Waiting alone, so moves during the delay do not restart the count. A timer left from
// an earlier arm is stopped and started in the same set of actions.
void arm(TipState& tip, uint32_t& actions) {
  if (tip.state != TipPhase::Waiting) return;
  if (tip.flags & TipTimer) actions |= kTipStopTimer;
  actions |= kTipStartTimer;
  tip.flags |= TipTimer;
  tip.state = TipPhase::Delaying;
  tip.tickCount = 0;
  tip.tickLimit = (tip.flags & TipShown) ? kTipRepeatDelayTicks : kTipDelayTicks;
}

void show(TipState& tip, uint32_t& actions) {
  tip.tickCount = 0;
  tip.tickLimit = kTipShownTicks;
  tip.state = TipPhase::Shown;
  tip.flags |= TipShown;
  actions |= kTipShowWindow;
}

void setItem(TipState& tip, const TipEvent& event, uint32_t& actions) {
  if (!event.item || !event.item->text[0]) {
    cancel(tip, actions);
    tip.state = TipPhase::NoItem;
    return;
  }
  hide(tip, actions);
  tip.state = TipPhase::Waiting;
  tip.item = *event.item;
  tip.item.text[kTipTextCapacity - 1] = 0;
  // An item whose hot area lies outside the control is left with an empty rectangle and counts as
  // no item.
  tip.item.hot = intersectRects(tip.item.hot, event.controlClient);
  if (isRectEmpty(tip.item.hot)) {
    cancel(tip, actions);
    tip.state = TipPhase::NoItem;
  } else if (rectContains(tip.item.hot, event.cursor)) {
    arm(tip, actions);
  }
}

void relay(TipState& tip, const TipEvent& event, uint32_t& actions) {
  if (tip.state == TipPhase::NoItem) return;
  uint32_t message = event.message;
  if (message == kTipMouseMove && !(event.wParam & kTipMouseButtons)) {
    if (rectContains(tip.item.hot, event.messagePoint)) {
      arm(tip, actions);
    } else {
      hide(tip, actions);
      // Replaces the Suppressed that hide may have set, so coming back onto the item arms the tip
      // again.
      tip.state = TipPhase::Waiting;
    }
  } else if (message >= kTipFirstMouseMessage && message <= kTipLastMouseMessage) {
    hideAndCheck(tip, event.cursor, actions);
  } else if (message >= kTipFirstNonClientMouseMessage && message <= kTipLastNonClientMouseMessage) {
    cancel(tip, actions);
  }
}

void tick(TipState& tip, const TipEvent& event, uint32_t& actions) {
  if (!event.cursorOnActiveControl) {
    cancel(tip, actions);
    return;
  }
  ++tip.tickCount;
  // With a limit of 3, the first two ticks return here and the third acts.
  if (tip.tickCount < tip.tickLimit) return;
  if (tip.state == TipPhase::Delaying) {
    show(tip, actions);
  } else if (tip.state == TipPhase::Shown) {
    hideAndCheck(tip, event.cursor, actions);
  }
}

TipEvent eventOf(TipEventKind kind) {
  TipEvent event;
  memset(&event, 0, sizeof event);
  event.kind = kind;
  return event;
}

}  // namespace

TipEvent enableTipEvent(bool enable) { return eventOf(enable ? TipEventKind::Enable : TipEventKind::Disable); }

TipEvent setTipItemEvent(const TipItem* item, const TipRect& controlClient, TipPoint cursor) {
  TipEvent event = eventOf(TipEventKind::SetItem);
  event.item = item;
  event.controlClient = controlClient;
  event.cursor = cursor;
  return event;
}

TipEvent relayTipEvent(uint32_t message, uint32_t wParam, TipPoint messagePoint, TipPoint cursor) {
  TipEvent event = eventOf(TipEventKind::Relay);
  event.message = message;
  event.wParam = wParam;
  event.messagePoint = messagePoint;
  event.cursor = cursor;
  return event;
}

TipEvent tickTipEvent(bool cursorOnActiveControl, TipPoint cursor) {
  TipEvent event = eventOf(TipEventKind::Tick);
  event.cursorOnActiveControl = cursorOnActiveControl;
  event.cursor = cursor;
  return event;
}

TipEvent cancelModeTipEvent(TipPoint cursor) {
  TipEvent event = eventOf(TipEventKind::CancelMode);
  event.cursor = cursor;
  return event;
}

TipEvent timerFailedTipEvent() { return eventOf(TipEventKind::TimerFailed); }

TipState initialTipState() {
  TipState tip;
  memset(&tip, 0, sizeof tip);
  tip.state = TipPhase::NoItem;
  tip.flags = TipEnabled;
  return tip;
}

uint32_t advanceTip(TipState& tip, const TipEvent& event) {
  uint32_t actions = 0;
  // Enable and Disable are handled ahead of the tipHandlesEvents check, so a disabled tip can be
  // enabled again.
  if (event.kind == TipEventKind::Enable) {
    tip.flags |= TipEnabled;
    return actions;
  }
  if (event.kind == TipEventKind::Disable) {
    cancel(tip, actions);
    tip.state = TipPhase::NoItem;
    tip.flags &= ~TipEnabled;
    return actions;
  }
  if (!tipHandlesEvents(tip)) return actions;
  switch (event.kind) {
    case TipEventKind::SetItem:
      setItem(tip, event, actions);
      break;
    case TipEventKind::Relay:
      relay(tip, event, actions);
      break;
    case TipEventKind::Tick:
      tick(tip, event, actions);
      break;
    case TipEventKind::CancelMode:
      hideAndCheck(tip, event.cursor, actions);
      break;
    case TipEventKind::TimerFailed:
      // The arm that asked for the timer did not happen.
      if (tip.state == TipPhase::Delaying) tip.state = TipPhase::Waiting;
      // Without this the next arm would ask to stop a timer that was never started.
      tip.flags &= ~TipTimer;
      break;
    case TipEventKind::Enable:
    case TipEventKind::Disable:
      break;
  }
  return actions;
}
