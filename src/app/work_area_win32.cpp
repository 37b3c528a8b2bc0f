#include "app/work_area_win32.h"

namespace {

// The monitor functions come with Windows 98 and 2000; NT 4.0 has one
// screen and only the system's work area.
using MonitorFromWindowCall = HMONITOR(WINAPI*)(HWND, DWORD);
using GetMonitorInfoCall = BOOL(WINAPI*)(HMONITOR, LPMONITORINFO);

void* optionalCall(HMODULE library, const char* name) {
  return library ? reinterpret_cast<void*>(GetProcAddress(library, name)) : nullptr;
}

RECT workAreaOf(HWND window) {
  RECT area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  HMODULE user = GetModuleHandleA("user32.dll");
  auto monitorFromWindow = reinterpret_cast<MonitorFromWindowCall>(optionalCall(user, "MonitorFromWindow"));
  auto getMonitorInfo = reinterpret_cast<GetMonitorInfoCall>(optionalCall(user, "GetMonitorInfoA"));
  if (monitorFromWindow && getMonitorInfo) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    HMONITOR monitor = monitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    if (monitor && getMonitorInfo(monitor, &info)) return info.rcWork;
  }
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

// The start of a span of `length` moved inside [low, high): its end first,
// then its start, which wins when the span is longer.
LONG placedStart(LONG start, LONG length, LONG low, LONG high) {
  if (start + length > high) start = high - length;
  if (start < low) start = low;
  return start;
}

}  // namespace

void placeInsideWorkArea(HWND window) {
  RECT bounds;
  if (!window || !GetWindowRect(window, &bounds)) return;
  RECT area = workAreaOf(window);
  LONG width = bounds.right - bounds.left;
  LONG height = bounds.bottom - bounds.top;
  LONG left = placedStart(bounds.left, width, area.left, area.right);
  LONG top = placedStart(bounds.top, height, area.top, area.bottom);
  if (left == bounds.left && top == bounds.top) return;
  SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
