#pragma once
#include <windows.h>

#include "app/settings.h"

// Reading and writing the Settings record as the value "Configuration" of
// the program's key, and applying its window placement.

// Fills programSettings() from the registry. Whatever cannot be read or is
// not an accepted layout leaves the defaults.
void loadSettings();

// The steps of saving that belong to the document store, which exists
// beside the settings; a null hook is skipped.
struct SettingsSaveHooks {
  void (*saveHiddenLists)(void* context);
  void (*resetOfflineSetting)(void* context);
  void* context;
};

// Records the main window's placement and the document list's column widths
// in the record and writes it, after the store's hidden lists and (with
// ResetBrowserOptions) the browser's verification setting were put back.
// Does nothing until start-up is complete, so that a failed start never
// overwrites the stored settings. Registry failures are ignored.
void saveSettings(HWND mainWindow, HWND documentList, const SettingsSaveHooks* hooks);

// Set just before the message loop; saveSettings waits for it.
void setStartupComplete(bool complete);
bool isStartupComplete();

// When another main window (class QV_ZEVO) exists, this instance opens where
// the system places it and not maximized.
void forgetPlacementIfAnotherInstanceRuns();
// Moves and sizes the window to the stored rectangle when it is usable for
// this screen, without activating it or changing the z-order.
bool applyStoredPlacement(HWND mainWindow, const Settings& settings);
// The start-up show command: maximized when the program was started normally
// and the window was maximized at the last exit.
int startupShowCommand(int show, const Settings& settings);
