#pragma once
// A window class that a test registers for its own windows and takes away
// again, so that a later test in the same process can register the name
// with its own procedure (RegisterClassA refuses a name already taken).
#include <windows.h>

class TestWindowClass {
 public:
  TestWindowClass(const char* name, WNDPROC procedure, HBRUSH background = nullptr) : name_(name) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    registered_ = RegisterClassA(&windowClass) != 0;
  }
  // Every window of the class must be gone by now.
  ~TestWindowClass() {
    if (registered_) UnregisterClassA(name_, GetModuleHandleA(nullptr));
  }
  TestWindowClass(const TestWindowClass&) = delete;
  TestWindowClass& operator=(const TestWindowClass&) = delete;

  bool registered() const { return registered_; }
  const char* name() const { return name_; }

 private:
  const char* name_;
  bool registered_ = false;
};
