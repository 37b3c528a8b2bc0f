#include <windows.h>

#include "cli/interruption.h"

namespace {

// Set on the thread the console starts for its handler.
volatile LONG caught = 0;

BOOL WINAPI noteInterruption(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  InterlockedExchange(&caught, 1);
  return TRUE;
}

}  // namespace

void catchInterruptions() { SetConsoleCtrlHandler(noteInterruption, TRUE); }

bool interrupted() { return caught != 0; }

void ignoreFileSizeSignal() {}
