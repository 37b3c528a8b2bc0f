#include "toolkit/work_listener_win32.h"

void WindowWorkListener::sendWorkMessage(uint32_t message, uint32_t wParam, int32_t lParam) {
  SendMessageA(window_, message, wParam, lParam);
}

void WindowWorkListener::postWorkMessage(uint32_t message, uint32_t wParam, int32_t lParam) {
  PostMessageA(window_, message, wParam, lParam);
}
