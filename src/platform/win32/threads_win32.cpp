/*
 * Threads and locks are built on Win32 thread handles and critical sections. A caller keeps the
 * Thread from startThread, may poll or wait on it, and ends with closeThread, which frees the
 * record but leaves a running body alone.
 */
#include <windows.h>

#include <new>

#include "platform/platform.h"

namespace platform {

struct Thread {
  HANDLE handle;
};

namespace {

// Handed to the new thread, which frees it: the Thread record belongs to the
// handle's owner and may be closed while the body still runs.
struct Start {
  ThreadBody body;
  void* user;
};

DWORD WINAPI runThread(LPVOID argument) {
  // Copied and freed before the body runs, so nothing leaks if the body ends the thread itself.
  Start start = *static_cast<Start*>(argument);
  delete static_cast<Start*>(argument);
  return start.body(start.user);
}

}  // namespace

Thread* startThread(ThreadBody body, void* user) {
  Thread* thread = new (std::nothrow) Thread{nullptr};
  Start* start = new (std::nothrow) Start{body, user};
  if (!thread || !start) {
    delete thread;
    delete start;
    return nullptr;
  }
  DWORD id;
  thread->handle = CreateThread(nullptr, 0, runThread, start, 0, &id);
  if (!thread->handle) {
    // No thread was created, so runThread will never free this block.
    delete start;
    delete thread;
    return nullptr;
  }
  return thread;
}

bool isThreadRunning(Thread* thread) {
  if (!thread) return false;
  DWORD code;
  // STILL_ACTIVE is 259, so a body must return another value to count as finished.
  return GetExitCodeThread(thread->handle, &code) && code == STILL_ACTIVE;
}

void waitForThread(Thread* thread) {
  if (thread) WaitForSingleObject(thread->handle, INFINITE);
}

void closeThread(Thread* thread) {
  if (!thread) return;
  CloseHandle(thread->handle);
  delete thread;
}

struct Lock {
  CRITICAL_SECTION section;
};

Lock* createLock() {
  Lock* lock = new (std::nothrow) Lock;
  if (lock) InitializeCriticalSection(&lock->section);
  return lock;
}

// The owning thread may enter again, but needs one releaseLock per acquireLock.
void acquireLock(Lock* lock) { EnterCriticalSection(&lock->section); }
void releaseLock(Lock* lock) { LeaveCriticalSection(&lock->section); }

void destroyLock(Lock* lock) {
  if (!lock) return;
  // No thread may still hold or await the lock here.
  DeleteCriticalSection(&lock->section);
  delete lock;
}

void useOwnFileTable() {}

void yieldThread() { Sleep(0); }

uint32_t currentThreadId() { return GetCurrentThreadId(); }

}  // namespace platform
