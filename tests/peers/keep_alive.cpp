// Keeps Wine's desktop process alive for the whole test run: without a
// window open, the desktop ends after each GUI test and the next one pays
// for starting it again. Ends when the Wine server is stopped.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  HWND window =
      CreateWindowExA(0, "STATIC", "zevo keep-alive", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  return 0;
}
