#include "toolkit/file_helpers_win32.h"

#include <stdarg.h>
#include <string.h>

#include <new>

#include "extract/file_helpers.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

bool dispatchWaitingMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(0);
      return false;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return true;
}

void installDefaultMessagePump() { setDefaultMessagePump(dispatchWaitingMessages); }

uint8_t* loadResourceData(int id, uint32_t* size) { return platform::loadRawData(static_cast<uint32_t>(id), size); }

void releaseResourceData(uint8_t* data) { delete[] data; }

int formatResourceString(int id, char* out, int capacity, bool appendAllFiles, ...) {
  if (!out || capacity <= 0) return 0;
  char format[260];
  if (LoadStringA(GetModuleHandleA(nullptr), id, format, sizeof format) <= 0) format[0] = 0;
  // wvsprintfA writes at most 1024 bytes and knows no capacity: format into
  // a buffer of that size, then copy within the caller's.
  char formatted[1025];
  va_list arguments;
  va_start(arguments, appendAllFiles);
  wvsprintfA(formatted, format, arguments);
  va_end(arguments);
  // One byte stays free for a second NUL behind the text, so that a list
  // cut to the capacity still ends as a list must, with two NULs.
  if (capacity < 2) {
    out[0] = 0;
    return 0;
  }
  int length = copyBounded(out, formatted, capacity - 1);
  if (appendAllFiles) {
    char allFiles[41];
    if (LoadStringA(GetModuleHandleA(nullptr), 33, allFiles, sizeof allFiles) <= 0) allFiles[0] = 0;
    length += copyBounded(out + length, allFiles, capacity - 1 - length);
  }
  replaceByte(out, '#', 0);
  out[length + 1] = 0;
  // The '#' became NULs inside [0, length); the string's own terminator ends
  // the list.
  return length;
}

void enableControl(HWND dialog, int controlId, bool enable) { EnableWindow(GetDlgItem(dialog, controlId), enable); }

void broadcastToChildren(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    SendMessageA(child, message, wParam, lParam);
  }
}

int addIconToImageList(HIMAGELIST list, int iconId) {
  HICON icon = static_cast<HICON>(
      LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(iconId), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
  if (!icon) return -1;
  int index = ImageList_AddIcon(list, icon);
  DestroyIcon(icon);
  return index;
}

HBRUSH makeHalftoneBrush(COLORREF clear, COLORREF set) {
  // A 1-bit DIB carries its two colours in its palette, so the brush paints
  // the same whatever the text and background colours of the DC are.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[2];
    DWORD rows[8];  // DIB rows are DWORD aligned
  } pattern = {};
  pattern.header.biSize = sizeof(BITMAPINFOHEADER);
  pattern.header.biWidth = 8;
  pattern.header.biHeight = 8;
  pattern.header.biPlanes = 1;
  pattern.header.biBitCount = 1;
  pattern.header.biCompression = BI_RGB;
  pattern.header.biClrUsed = 2;
  pattern.colours[0] = RGBQUAD{GetBValue(clear), GetGValue(clear), GetRValue(clear), 0};
  pattern.colours[1] = RGBQUAD{GetBValue(set), GetGValue(set), GetRValue(set), 0};
  // Bottom-up rows: the top row, 0xAA, is the last one.
  for (int i = 0; i < 8; ++i) pattern.rows[i] = (i & 1) ? 0xAA : 0x55;
  return CreateDIBPatternBrushPt(&pattern, DIB_RGB_COLORS);
}

bool readFileVersion(const char* modulePath, VS_FIXEDFILEINFO* out) {
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(modulePath, &handle);
  if (!size) return false;
  uint8_t* block = new (std::nothrow) uint8_t[size];
  if (!block) return false;
  bool found = false;
  void* fixed = nullptr;
  UINT fixedSize = 0;
  if (GetFileVersionInfoA(modulePath, 0, size, block) && VerQueryValueA(block, "\\", &fixed, &fixedSize) &&
      fixedSize >= sizeof(VS_FIXEDFILEINFO)) {
    memcpy(out, fixed, sizeof(VS_FIXEDFILEINFO));
    found = true;
  }
  delete[] block;
  return found;
}
