#pragma once
// Mouse and keyboard input as the user gives it, through the system's input
// queue, so that it reaches whichever window the system routes it to
// (capture, focus, a modal loop). A test that sends it holds the
// DesktopInputLock; pumpUntil then waits for what it brings.
#include <windows.h>

#include "desktop_input_lock_win32.h"

// Moves the pointer to the screen point with the buttons of `flags`
// (MOUSEEVENTF_LEFTDOWN …, or 0 for a move alone); the events sent.
inline UINT sendMouse(POINT screen, DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  return SendInput(1, &input, sizeof input);
}

// One key going down or up; the events sent.
inline UINT sendKey(WORD key, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return SendInput(1, &input, sizeof input);
}

// A key pressed and let go at once; the events sent (2 when both went).
inline UINT pressKey(WORD key) {
  INPUT keys[2] = {};
  for (INPUT& input : keys) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
  }
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  return SendInput(2, keys, sizeof keys[0]);
}
