#pragma once
#include <windows.h>
#include <commctrl.h>

#include <stdint.h>

// The window side of the file helpers: the dispatching message pump,
// resources and a few dialog and drawing helpers.

// Takes every waiting message of the thread without waiting and dispatches
// it; at WM_QUIT posts a new quit message and answers stop.
bool dispatchWaitingMessages();
// Makes dispatchWaitingMessages the default pump (called once at start).
void installDefaultMessagePump();

// A new copy of the raw-data resource (RT_RCDATA) `id`, or null; the size
// goes to *size when given. Released with releaseResourceData.
uint8_t* loadResourceData(int id, uint32_t* size = nullptr);
void releaseResourceData(uint8_t* data);

// Loads string `id` (up to 260 bytes), formats it with the arguments as
// wvsprintfA does, appends string 33 "All Files (*.*)#*.*#" when asked, and
// turns every '#' into a NUL, so that the string table can hold the filter
// lists of the file dialogs. Writes at most `capacity` bytes; the length.
int formatResourceString(int id, char* out, int capacity, bool appendAllFiles, ...);

void enableControl(HWND dialog, int controlId, bool enable);
void broadcastToChildren(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int addIconToImageList(HIMAGELIST list, int iconId);
// An 8 x 8 checkerboard pattern brush, first colour for clear bits.
HBRUSH makeHalftoneBrush(COLORREF clear, COLORREF set);
bool readFileVersion(const char* modulePath, VS_FIXEDFILEINFO* out);
