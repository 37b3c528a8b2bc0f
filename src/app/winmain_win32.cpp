#include <windows.h>

#include "app/startup_win32.h"

namespace {

// Runs after the run-time library's own start-up, before WinMain.
const bool programDataReady = prepareProgramData();

}  // namespace

// The program takes no command-line options: everything it needs comes from
// the registry.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) { return runProgram(instance, show); }
