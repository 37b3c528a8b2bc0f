#pragma once
// Tests run in parallel on one display, whose mouse pointer, capture, focus
// and active window are shared. A test that moves the pointer, takes the
// capture or activates a window holds this lock for its lifetime; the
// listtip tests hold one of the same name.
#include <windows.h>

class DesktopInputLock {
 public:
  DesktopInputLock() : mutex_(CreateMutexA(nullptr, FALSE, "ZevoListTipTestsDesktopInput")) {
    if (mutex_) WaitForSingleObject(mutex_, 120000);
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
