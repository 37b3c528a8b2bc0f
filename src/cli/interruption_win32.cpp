#include <windows.h>

#include "cli/interruption.h"

namespace {

// Set on the thread the console starts for its handler.
volatile LONG caught = 0;

// A second Ctrl-C is left to the system's handler, which ends the process.
BOOL WINAPI noteInterruption(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  return InterlockedExchange(&caught, 1) == 0;
}

}  // namespace

void catchInterruptions() { SetConsoleCtrlHandler(noteInterruption, TRUE); }

bool interrupted() { return caught != 0; }

void ignoreFileSizeSignal() {}
