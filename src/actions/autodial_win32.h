#pragma once
#include <windows.h>

#include <stdint.h>

#include "base/message_code.h"

// The system's automatic dialling ("EnableAutodial" of the current user's
// Internet settings) is switched off while a document is being opened, so
// that opening a cached copy never dials out. It comes back 15 ticks of a
// one-second thread timer after the last successful opening, at once after
// a failure, and at the latest when the program ends. Registry failures are
// silent. UI thread only.

constexpr const char* kInternetSettingsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr int32_t kAutodialRestoreTicks = 15;

// True when dialling is now suspended by the program: it already was (a
// restore is pending), or a non-zero 4-byte value was saved and set to 0.
bool suspendAutodial();
// Writes a saved value back, with its type, and forgets it.
void restoreAutodial();
// After an opening: success starts the countdown (or starts it again);
// a failure restores at once unless a countdown runs, and so does a
// countdown whose timer cannot be started.
void scheduleAutodialRestore(MessageCode result);

// At the program's end: no restore stays pending, and a suspended value
// is written back now.
void endAutodialSuspension();

// What a test watches: the ticks still to wait and whether the timer runs,
// and the timer's period (1000 ms; 0 restores it).
int32_t autodialCountdown();
bool isAutodialRestorePending();
void setAutodialTickPeriod(uint32_t milliseconds);
// How the countdown's thread timer is started (SetTimer; null restores it),
// so that a test can make it fail.
using AutodialTimerStarter = UINT_PTR (*)(UINT period, TIMERPROC procedure);
void setAutodialTimerStarter(AutodialTimerStarter starter);
