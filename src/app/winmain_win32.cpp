#include <windows.h>

#include "app/startup_win32.h"

namespace {

// Runs after the run-time library's own start-up, before WinMain.
const bool programDataReady = prepareProgramData();

}  // namespace

// The one argument is a cache directory for this run; everything else comes
// from the registry.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
  return runProgram(instance, commandLine, show);
}
