#pragma once
#include <windows.h>

// The About box (dialog 900): the program's icon, name, version and the
// maker's notice. Modal over `owner`; returns when it is closed.
void showAbout(HWND owner);
