#pragma once
// Tests run in parallel on one display, whose mouse pointer, capture, focus
// and active window are shared. A test that moves the pointer, takes the
// capture or activates a window holds this lock for its lifetime; the
// listtip tests hold one of the same name. Every test that holds it queues
// behind the others: the wait may take most of a test's time limit (five
// minutes in ctest), since a test that went on without the lock would fail
// on another's input instead.
#include <windows.h>

#include <functional>

class DesktopInputLock {
 public:
  DesktopInputLock() : mutex_(CreateMutexA(nullptr, FALSE, "ZevoListTipTestsDesktopInput")) {
    if (mutex_) WaitForSingleObject(mutex_, 270000);
  }
  ~DesktopInputLock() {
    if (!mutex_) return;
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
  }
  DesktopInputLock(const DesktopInputLock&) = delete;
  DesktopInputLock& operator=(const DesktopInputLock&) = delete;

 private:
  HANDLE mutex_;
};

// Dispatches the thread's messages (timers among them) until the condition
// holds or the time is up; whether it held.
inline bool pumpUntil(DWORD milliseconds, const std::function<bool()>& condition) {
  DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (condition()) return true;
    if (GetTickCount() - start >= milliseconds) return false;
    Sleep(10);
  }
}
