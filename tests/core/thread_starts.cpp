#include "thread_starts.h"

#ifdef _WIN32
#include <windows.h>

#include <stdlib.h>
#include <tlhelp32.h>

namespace {

// The threads that have started, in a ring: test threads come and go.
constexpr LONG kKeptStarts = 1024;
volatile DWORD startedThreads[kKeptStarts];
volatile LONG startCount = 0;

// The loader calls this in each new thread before its entry point runs.
void NTAPI noteThreadStart(PVOID, DWORD reason, PVOID) {
  if (reason != DLL_THREAD_ATTACH) return;
  LONG index = InterlockedIncrement(&startCount) - 1;
  startedThreads[index % kKeptStarts] = GetCurrentThreadId();
}

bool hasStarted(DWORD id) {
  LONG count = startCount;
  for (LONG i = 0; i < count && i < kKeptStarts; ++i) {
    if (startedThreads[i] == id) return true;
  }
  // Once the ring has turned, an early thread may have been dropped from it.
  return count > kKeptStarts;
}

bool allStarted() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return true;
  THREADENTRY32 entry;
  entry.dwSize = sizeof entry;
  bool all = true;
  for (BOOL more = Thread32First(snapshot, &entry); more && all; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != GetCurrentProcessId()) continue;
    if (entry.th32ThreadID == GetCurrentThreadId()) continue;
    all = hasStarted(entry.th32ThreadID);
  }
  CloseHandle(snapshot);
  return all;
}

void waitAtExit() { waitForThreadStarts(10000); }

const int registered = atexit(waitAtExit);

}  // namespace

// The run-time library calls the callbacks of the sections .CRT$XLB to
// .CRT$XLY for every thread.
extern "C" __attribute__((section(".CRT$XLY"), used)) const PIMAGE_TLS_CALLBACK zevoNoteThreadStart =
    noteThreadStart;

bool waitForThreadStarts(uint32_t timeoutMs) {
  (void)registered;
  DWORD begin = GetTickCount();
  while (!allStarted()) {
    if (GetTickCount() - begin >= timeoutMs) return false;
    Sleep(1);
  }
  return true;
}

#else

bool waitForThreadStarts(uint32_t) { return true; }

#endif
