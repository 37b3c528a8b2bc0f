/*
 * Sets the user's EnableAutodial registry value to 0 for a while and writes the old value back
 * later. suspendAutodial keeps value and type in a shared state; scheduleAutodialRestore then
 * restores at once or starts a timer that counts down to the restore. endAutodialSuspension cuts
 * that wait short.
 */
#include "actions/autodial_win32.h"

#include <windows.h>

#include "app/settings_registry_win32.h"

namespace {

constexpr const char* kAutodialValue = "EnableAutodial";
constexpr uint32_t kTickPeriod = 1000;

struct AutodialState {
  DWORD savedValue = 0;  // 0: nothing saved
  DWORD savedType = REG_DWORD;
  UINT_PTR timer = 0;
  int32_t countdown = 0;
  uint32_t tickPeriod = kTickPeriod;
};

AutodialState autodial;

// Without a window, ticks arrive only while the calling thread dispatches messages, and SetTimer
// picks the id KillTimer needs.
UINT_PTR startThreadTimer(UINT period, TIMERPROC procedure) { return SetTimer(nullptr, 0, period, procedure); }

AutodialTimerStarter startTimer = startThreadTimer;

// Restores on the tick after the countdown reached 0: from 2, two ticks count down and the third
// restores.
void CALLBACK onRestoreTick(HWND, UINT, UINT_PTR, DWORD) {
  if (autodial.countdown > 0) {
    --autodial.countdown;
    return;
  }
  KillTimer(nullptr, autodial.timer);
  autodial.timer = 0;
  restoreAutodial();
}

}  // namespace

bool suspendAutodial() {
  // A pending timer means the value is still suspended; reading the 0 again would report failure.
  if (autodial.timer) return true;
  RegistryKey key;
  if (!key.open(RegistryRoot::CurrentUser, kInternetSettingsKey, KEY_QUERY_VALUE | KEY_SET_VALUE)) return false;
  DWORD value = 0;
  DWORD type = 0;
  // Only a 4-byte value is taken: what a value of another size left in the
  // buffer must never be written back.
  if (key.readBytes(kAutodialValue, &value, sizeof value, &type) != sizeof value || value == 0) return false;
  DWORD off = 0;
  if (!key.writeBytes(kAutodialValue, type, &off, sizeof off)) return false;
  autodial.savedValue = value;
  autodial.savedType = type;
  return true;
}

void restoreAutodial() {
  if (autodial.savedValue == 0) return;
  RegistryKey key;
  // If the key can't be opened, the saved value stays for a later call.
  if (!key.open(RegistryRoot::CurrentUser, kInternetSettingsKey, KEY_SET_VALUE)) return;
  key.writeBytes(kAutodialValue, autodial.savedType, &autodial.savedValue, sizeof autodial.savedValue);
  autodial.savedValue = 0;
}

void scheduleAutodialRestore(MessageCode result) {
  if (result != kSuccess) {
    // A failure leaves a pending timer's countdown as it is.
    if (!autodial.timer) restoreAutodial();
    return;
  }
  if (!autodial.timer) autodial.timer = startTimer(autodial.tickPeriod, onRestoreTick);
  // Each further success starts the full wait again on the same timer.
  autodial.countdown = kAutodialRestoreTicks;
  // Without a countdown nothing would ever write the setting back.
  if (!autodial.timer) {
    autodial.countdown = 0;
    restoreAutodial();
  }
}

void endAutodialSuspension() {
  if (autodial.timer) KillTimer(nullptr, autodial.timer);
  autodial.timer = 0;
  autodial.countdown = 0;
  restoreAutodial();
}

int32_t autodialCountdown() { return autodial.countdown; }

bool isAutodialRestorePending() { return autodial.timer != 0; }

// A new period counts from the next timer started; 0 brings back the default.
void setAutodialTickPeriod(uint32_t milliseconds) { autodial.tickPeriod = milliseconds ? milliseconds : kTickPeriod; }

void setAutodialTimerStarter(AutodialTimerStarter starter) { startTimer = starter ? starter : startThreadTimer; }
