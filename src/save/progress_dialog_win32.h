#pragma once
#include <windows.h>

#include <stdint.h>

// The modeless progress dialog of long work on the UI thread (Save As): made
// hidden, it shows itself only once the work has lasted a second, so that a
// short job never flashes a window. While it exists its pump is the
// program's message pump (pumpMessages answers stop once Cancel or Esc was
// pressed) and the main window is disabled. One at a time.

// The dialog (template `templateId`, captioned with string `titleId` unless
// that is 0) with the bar's range 0 ... total (16 bits); the existing one
// when there is one; null when it cannot be made.
HWND openProgress(int templateId, int titleId, int32_t total);
void setProgressText(const char* from, const char* to);
// A total of 0 keeps the range.
void setProgress(int32_t position, int32_t total);
// A dialog not shown yet waits another second from now (after a question
// the user answered, say).
void restartProgressDelay();
// Restores the default pump, enables the main window and destroys the
// dialog: whether Cancel was pressed (the flag is cleared).
bool closeProgress();

// The dialog while it exists, else null.
HWND progressDialog();
// How long the work lasts before the dialog shows (1000 ms); tests shorten
// it. Returns the former delay.
DWORD setProgressShowDelay(DWORD milliseconds);
