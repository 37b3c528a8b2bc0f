#pragma once
#include <windows.h>

struct MainWindow;

// The program's run: start-up in its fixed order, the message loop, and the
// orderly shutdown when the main window is destroyed.

// The program data that exists before the entry function: the help file's
// path, the time-zone bias and the texts of the out-of-memory box, which must be there when no
// memory can be had. True, for use as a static initialiser.
bool prepareProgramData();

// Brings up the main window, loads the cache (of the folder the command
// line names, for this run, else the one of the settings) and runs the
// message loop until WM_QUIT; 0. Fatal start-up errors end the process.
int runProgram(HINSTANCE instance, const char* commandLine, int show);

// Writes the settings (after the store's hidden lists); the main window's
// WM_QUERYENDSESSION and its shutdown.
void saveProgramSettings(const MainWindow& frame);

// The main window's WM_DESTROY: saves the settings, releases the help
// system, the image lists and the menus, and ends the message loop.
void shutdownMainWindow(MainWindow& frame);
