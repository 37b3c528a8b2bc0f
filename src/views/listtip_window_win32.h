#pragma once
#include <windows.h>

// The ListTip window as the control hooks make it.

// Registers the tip window class unless it exists; false on failure.
bool registerListTipClass();
// A hidden tip window of zero size for the control, or null.
HWND createListTipWindow(HWND control);
