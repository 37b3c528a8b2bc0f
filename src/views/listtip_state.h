#pragma once
#include <stdint.h>

#include "views/listtip_geometry.h"

// The timing of a listtip as a pure state machine. The tip window feeds it
// events (with the facts about the mouse and the active window it gathered)
// and carries out the actions it returns; the machine itself touches no
// window, so every path can be tested as a table.

// Mouse messages and button bits, with the system's values.
constexpr uint32_t kTipMouseMove = 0x0200;
constexpr uint32_t kTipFirstMouseMessage = 0x0200;
constexpr uint32_t kTipLastMouseMessage = 0x0209;
constexpr uint32_t kTipFirstNonClientMouseMessage = 0x00A0;
constexpr uint32_t kTipLastNonClientMouseMessage = 0x00A9;
constexpr uint32_t kTipMouseButtons = 0x0001 | 0x0002 | 0x0010;  // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON

constexpr int32_t kTipTextCapacity = 260;

// What the control tells its tip about the text under the mouse.
struct TipItem {
  TipRect hot;       // where the mouse keeps the tip alive
  TipRect textRect;  // where the control draws the text
  char text[kTipTextCapacity];
};

enum class TipPhase : int32_t {
  NoItem = 0,
  Waiting = 1,     // item known, the mouse has not rested on it yet
  Suppressed = 2,  // hidden while the mouse is still on the item: no new tip until it leaves
  Shown = 3,
  Delaying = 4,
};

// Bits of TipState::flags.
constexpr uint32_t TipEnabled = 0x1;
constexpr uint32_t TipShown = 0x2;  // a tip was shown since the mouse came into the control
constexpr uint32_t TipTimer = 0x4;  // the timer runs

// Ticks of the timer, whose period is tipTimerPeriod.
constexpr int32_t kTipDelayTicks = 5;        // one double-click time
constexpr int32_t kTipRepeatDelayTicks = 1;  // when a tip was already shown since the mouse came in
constexpr int32_t kTipShownTicks = 50;       // ten double-click times
inline uint32_t tipTimerPeriod(uint32_t doubleClickTime) { return doubleClickTime / 5; }

struct TipState {
  TipPhase state;
  uint32_t flags;
  int32_t tickCount;
  int32_t tickLimit;
  TipItem item;
};

enum class TipEventKind {
  Enable,
  Disable,
  SetItem,
  Relay,
  Tick,
  CancelMode,
  // The timer asked for by kTipStartTimer could not be started.
  TimerFailed,
};

struct TipEvent {
  TipEventKind kind;
  // The cursor in the control's client coordinates (every kind but Enable,
  // Disable and TimerFailed).
  TipPoint cursor;
  // SetItem: the new item (null for none) and the control's client area.
  const TipItem* item;
  TipRect controlClient;
  // Relay: the control's message, its wParam and the position it carries.
  uint32_t message;
  uint32_t wParam;
  TipPoint messagePoint;
  // Tick: the window under the cursor is the control, the active window
  // exists and is its ancestor, and the control's hit test says client area.
  bool cursorOnActiveControl;
};

TipEvent enableTipEvent(bool enable);
TipEvent setTipItemEvent(const TipItem* item, const TipRect& controlClient, TipPoint cursor);
TipEvent relayTipEvent(uint32_t message, uint32_t wParam, TipPoint messagePoint, TipPoint cursor);
TipEvent tickTipEvent(bool cursorOnActiveControl, TipPoint cursor);
TipEvent cancelModeTipEvent(TipPoint cursor);
TipEvent timerFailedTipEvent();

// Actions for the window, to be carried out in this order.
constexpr uint32_t kTipHideWindow = 0x1;
constexpr uint32_t kTipStopTimer = 0x2;
constexpr uint32_t kTipStartTimer = 0x4;  // timer 1 with period tipTimerPeriod
constexpr uint32_t kTipShowWindow = 0x8;  // measure item.text, place it over item.textRect and paint at once

// A new tip: enabled, no item.
TipState initialTipState();

// Whether the window handles the event at all: a disabled tip leaves every
// message but its enable message to default processing.
inline bool tipHandlesEvents(const TipState& tip) { return (tip.flags & TipEnabled) != 0; }

// Moves the machine on by one event; the actions the window must take.
uint32_t advanceTip(TipState& tip, const TipEvent& event);
