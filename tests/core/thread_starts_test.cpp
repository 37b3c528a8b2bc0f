#include "thread_starts.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

namespace {

DWORD WINAPI waitForTheEvent(LPVOID event) {
  WaitForSingleObject(static_cast<HANDLE>(event), INFINITE);
  return 0;
}

}  // namespace

// A thread created suspended has not started: the wait gives up; resumed,
// it starts and the wait ends. GoogleTest's own thread has long started.
TEST(ThreadStarts, TheWaitEndsOnceEveryThreadHasStarted) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_TRUE(event);
  HANDLE thread = CreateThread(nullptr, 0, waitForTheEvent, event, CREATE_SUSPENDED, nullptr);
  ASSERT_TRUE(thread);
  EXPECT_FALSE(waitForThreadStarts(100));
  ResumeThread(thread);
  EXPECT_TRUE(waitForThreadStarts(10000));
  SetEvent(event);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  CloseHandle(event);
  EXPECT_TRUE(waitForThreadStarts(0));
}
#endif
