/*
 * Drives the tip's state machine without a window or a timer: advanceTip takes an event, changes
 * the TipState and returns bits that say what to do with the timer and the tip window. A test
 * writes its scenario as groups of steps, and runSteps feeds them in order to one state, checking
 * the phase and the exact actions after each. Order matters, because the delay before a tip
 * depends on what happened earlier; many tests therefore begin with shownOverA. Time passes only
 * through tick events.
 */
#include "views/listtip_state.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// Two clipped cells side by side in a control of 200 x 100 pixels.
const TipRect kClient = {0, 0, 200, 100};
// A spans x from 10 to 60 and B from 60 to 110, so the first two points lie in one cell each.
// kAway is inside the client area but in neither cell.
const TipPoint kOnA = {30, 28};
const TipPoint kOnB = {80, 28};
const TipPoint kAway = {150, 80};
// Win32 values of the mouse messages and the button bit; no Windows header is included here.
constexpr uint32_t kLeftButtonDown = 0x0201;
constexpr uint32_t kLeftButtonUp = 0x0202;
constexpr uint32_t kNonClientMouseMove = 0x00A0;
constexpr uint32_t kLeftButtonBit = 0x0001;

TipItem makeItem(const TipRect& rect, const char* text) {
  TipItem item;
  memset(&item, 0, sizeof item);
  item.hot = rect;
  item.textRect = rect;
  // strncpy gets one byte less than the array holds, so the last byte keeps its zero and a cut
  // text is still terminated.
  strncpy(item.text, text, sizeof item.text - 1);
  return item;
}

const TipItem kItemA = makeItem({10, 20, 60, 36}, "A long page title");
const TipItem kItemB = makeItem({60, 20, 110, 36}, "text/html; charset=iso-8859-1");

TipEvent setItem(const TipItem* item, TipPoint cursor) { return setTipItemEvent(item, kClient, cursor); }
// Both positions in a relayed event are the same point here, so these tests cannot tell which of
// them is used.
TipEvent moveTo(TipPoint point) { return relayTipEvent(kTipMouseMove, 0, point, point); }
TipEvent mouse(uint32_t message, uint32_t buttons, TipPoint point) {
  return relayTipEvent(message, buttons, point, point);
}
// The true means that the control is still active; the test for leaving it builds its own tick
// with false.
TipEvent tickAt(TipPoint cursor) { return tickTipEvent(true, cursor); }

// The phase and actions are those expected after the event. The actions are compared as a whole,
// so an extra bit fails as well as a missing one.
struct Step {
  std::string what;
  TipEvent event;
  TipPhase state;
  uint32_t actions;
};

// These ticks must return no action, so a tick that shows or hides the tip needs a step of its
// own.
std::vector<Step> ticks(const std::string& what, int count, TipPoint cursor, TipPhase state) {
  return std::vector<Step>(count, Step{what, tickAt(cursor), state, 0});
}

// Runs the steps in order, checking the state and the actions after each.
void runSteps(TipState& tip, const std::vector<std::vector<Step>>& groups) {
  // Step numbers run on across the groups but start at 0 again with each call.
  int index = 0;
  for (const std::vector<Step>& group : groups) {
    for (const Step& step : group) {
      SCOPED_TRACE("step " + std::to_string(index++) + ": " + step.what);
      uint32_t actions = advanceTip(tip, step.event);
      // The checks do not stop the run, and the state carries over, so look at the first failing
      // step: later ones may only follow from it.
      EXPECT_EQ(static_cast<int>(tip.state), static_cast<int>(step.state));
      EXPECT_EQ(actions, step.actions);
    }
  }
}

// A tip shown over item A, reached the normal way.
TipState shownOverA() {
  // The first four ticks must stay silent and the fifth shows the tip. The timer is left running,
  // which later steps rely on.
  TipState tip = initialTipState();
  runSteps(tip, {{{"item under the mouse", setItem(&kItemA, kOnA), TipPhase::Delaying, kTipStartTimer}},
                 ticks("delay", 4, kOnA, TipPhase::Delaying),
                 {{"fifth tick", tickAt(kOnA), TipPhase::Shown, kTipShowWindow}}});
  return tip;
}

}  // namespace

TEST(ListTipState, FirstTipComesAfterFiveTicksAndGoesAfterFifty) {
  TipState tip = shownOverA();
  EXPECT_EQ(tip.flags, TipEnabled | TipShown | TipTimer);
  EXPECT_STREQ(tip.item.text, "A long page title");
  // The fifty ticks count from the one that showed the tip. Hiding does not stop the timer, so
  // ticks keep arriving and must have no effect while the mouse stays on the text.
  runSteps(tip, {ticks("shown", 49, kOnA, TipPhase::Shown),
                 {{"fiftieth tick, mouse still on the text", tickAt(kOnA), TipPhase::Suppressed, kTipHideWindow}},
                 ticks("no new tip on the same text", 60, kOnA, TipPhase::Suppressed)});
}

TEST(ListTipState, NextClippedCellAfterAShownTipComesAfterOneTick) {
  TipState tip = shownOverA();
  // The timer runs on while Waiting. Setting B stops and restarts it, so that the single tick of
  // delay is a full period and not the rest of an old one.
  runSteps(tip, {{{"mouse leaves A", moveTo(kOnB), TipPhase::Waiting, kTipHideWindow},
                  {"B under the mouse", setItem(&kItemB, kOnB), TipPhase::Delaying, kTipStopTimer | kTipStartTimer},
                  {"one tick", tickAt(kOnB), TipPhase::Shown, kTipShowWindow}}});
  EXPECT_STREQ(tip.item.text, "text/html; charset=iso-8859-1");
}

TEST(ListTipState, ButtonPressHidesAndTheTipDoesNotComeBackOnTheSameText) {
  TipState tip = shownOverA();
  // Neither the release of the button nor 60 ticks end the suppression; only leaving the text
  // does. The short delay of one tick outlasts all this, as the timer was never stopped.
  runSteps(tip, {{{"button down", mouse(kLeftButtonDown, kLeftButtonBit, kOnA), TipPhase::Suppressed, kTipHideWindow},
                  {"drag on the text", mouse(kTipMouseMove, kLeftButtonBit, kOnA), TipPhase::Suppressed, 0},
                  {"button up", mouse(kLeftButtonUp, 0, kOnA), TipPhase::Suppressed, 0},
                  {"rest on the text", moveTo(kOnA), TipPhase::Suppressed, 0}},
                 ticks("still on the text", 60, kOnA, TipPhase::Suppressed),
                 {{"leave the text", moveTo(kAway), TipPhase::Waiting, 0},
                  {"come back", moveTo(kOnA), TipPhase::Delaying, kTipStopTimer | kTipStartTimer},
                  {"shown again after one tick", tickAt(kOnA), TipPhase::Shown, kTipShowWindow}}});
}

TEST(ListTipState, LeavingTheActiveControlCancelsAtTheNextTick) {
  TipState tip = shownOverA();
  // Stopping the timer also ends the short delay: the next tip needs five ticks again, and its
  // start has no old timer to stop.
  runSteps(tip, {{{"another application in front", tickTipEvent(false, kOnA), TipPhase::Waiting,
                   kTipHideWindow | kTipStopTimer}}});
  EXPECT_EQ(tip.flags, TipEnabled);
  // Coming back is like coming into the control for the first time.
  runSteps(tip, {{{"back on the text", moveTo(kOnA), TipPhase::Delaying, kTipStartTimer}},
                 ticks("full delay again", 4, kOnA, TipPhase::Delaying),
                 {{"fifth tick", tickAt(kOnA), TipPhase::Shown, kTipShowWindow}}});
}

TEST(ListTipState, ItemsWithoutTextOrOutsideTheClientAreaMeanNoItem) {
  TipItem empty = makeItem({10, 20, 60, 36}, "");
  TipItem outside = makeItem({-80, 20, -10, 36}, "scrolled away");
  TipItem halfOut = makeItem({-20, 20, 60, 36}, "half out");
  TipState tip = initialTipState();
  // Cancelling returns both the hide and the stop bit even though the tip was only delaying. With
  // no item set already, setting none returns nothing. The point {0, 25} hits the half-outside
  // item because its hot area is clipped to start at 0 and the left edge counts as inside.
  runSteps(tip, {{{"mouse elsewhere: waits", setItem(&kItemA, kAway), TipPhase::Waiting, 0},
                  {"mouse comes", moveTo(kOnA), TipPhase::Delaying, kTipStartTimer},
                  {"empty text cancels", setItem(&empty, kOnA), TipPhase::NoItem, kTipHideWindow | kTipStopTimer},
                  {"no relay without an item", moveTo(kOnA), TipPhase::NoItem, 0},
                  {"no item", setItem(nullptr, kOnA), TipPhase::NoItem, 0},
                  {"half outside: clipped", setItem(&halfOut, {0, 25}), TipPhase::Delaying, kTipStartTimer},
                  {"wholly outside", setItem(&outside, {0, 25}), TipPhase::NoItem, kTipHideWindow | kTipStopTimer}}});
  runSteps(tip, {{{"half outside again", setItem(&halfOut, kAway), TipPhase::Waiting, 0}}});
  // Only the hot area is clipped to the client area; the text rectangle keeps its -20.
  EXPECT_EQ(tip.item.hot.left, 0);
  EXPECT_EQ(tip.item.textRect.left, -20) << "the text stays where the control draws it";
}

TEST(ListTipState, ItemTextIsAlwaysTerminated) {
  TipItem unterminated = makeItem({10, 20, 60, 36}, "");
  // This overwrites the terminator that makeItem left, so the text has no end of its own. Copying
  // it must give up the last character for a zero, or strlen below would run past the array.
  memset(unterminated.text, 'x', sizeof unterminated.text);
  TipState tip = initialTipState();
  advanceTip(tip, setItem(&unterminated, kOnA));
  EXPECT_EQ(strlen(tip.item.text), sizeof tip.item.text - 1);
}

TEST(ListTipState, NonClientMouseCancelsAndCancelModeHidesAndChecks) {
  TipState tip = shownOverA();
  // Cancel mode looks at the mouse only if a tip is shown or pending: on the text it suppresses,
  // elsewhere it goes back to Waiting. The second one, with the mouse away, therefore changes
  // nothing. The move onto the scroll bar finds the tip already hidden and has just the timer to
  // stop.
  runSteps(tip,
           {{{"cancel mode, mouse on the text", cancelModeTipEvent(kOnA), TipPhase::Suppressed, kTipHideWindow},
             {"cancel mode again: nothing shown", cancelModeTipEvent(kAway), TipPhase::Suppressed, 0},
             {"leave", moveTo(kAway), TipPhase::Waiting, 0},
             {"back", moveTo(kOnA), TipPhase::Delaying, kTipStopTimer | kTipStartTimer},
             {"cancel mode while delaying, mouse gone", cancelModeTipEvent(kAway), TipPhase::Waiting, kTipHideWindow},
             {"onto the scroll bar", mouse(kNonClientMouseMove, 0, kAway), TipPhase::Waiting, kTipStopTimer}}});
  EXPECT_EQ(tip.flags, TipEnabled);
}

TEST(ListTipState, DisabledTipIgnoresEverythingButEnable) {
  TipState tip = shownOverA();
  runSteps(tip, {{{"disable a shown tip", enableTipEvent(false), TipPhase::NoItem, kTipHideWindow | kTipStopTimer}}});
  EXPECT_FALSE(tipHandlesEvents(tip));
  // Disabling drops the item, and an item set while disabled is not remembered. So after enabling,
  // moving the mouse over the old place does nothing until an item is set again.
  runSteps(tip, {{{"set item", setItem(&kItemA, kOnA), TipPhase::NoItem, 0},
                  {"tick", tickAt(kOnA), TipPhase::NoItem, 0},
                  {"relay", moveTo(kOnA), TipPhase::NoItem, 0},
                  {"enable", enableTipEvent(true), TipPhase::NoItem, 0},
                  {"a new item is needed", moveTo(kOnA), TipPhase::NoItem, 0},
                  {"set item", setItem(&kItemA, kOnA), TipPhase::Delaying, kTipStartTimer}}});
}

TEST(ListTipState, TimerThatCannotStartLeavesTheTipWaiting) {
  TipState tip = initialTipState();
  // The failure event must clear the timer flag. Otherwise the next start would also ask to stop a
  // timer that does not exist.
  runSteps(tip, {{{"arm", setItem(&kItemA, kOnA), TipPhase::Delaying, kTipStartTimer},
                  {"no timer", timerFailedTipEvent(), TipPhase::Waiting, 0},
                  {"arming again starts a timer, stops none", moveTo(kOnA), TipPhase::Delaying, kTipStartTimer}}});
}

TEST(ListTipState, TimerPeriodIsAFifthOfTheDoubleClickTime) {
  EXPECT_EQ(tipTimerPeriod(500), 100u);
  // The division drops the remainder: 504 / 5 gives 100. Five delay ticks of 100 then make up the
  // double-click time of 500.
  EXPECT_EQ(tipTimerPeriod(504), 100u);
  EXPECT_EQ(kTipDelayTicks * tipTimerPeriod(500), 500u);
}
