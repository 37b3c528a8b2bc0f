// Threads and the lock on Linux with the contracts of the Win32 side: a
// thread handle can be asked whether its body still runs and be closed
// whether or not it has ended.
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <new>

#include "platform/platform.h"

namespace platform {

// Shared by the handle and the thread: whichever lets go last frees it, so
// that closing the handle of a running thread is as safe as on Windows.
struct Thread {
  pthread_t id;
  ThreadBody body;
  void* user;
  std::atomic<bool> running{true};
  std::atomic<int> holders{2};
  bool joined = false;  // touched only by the handle's owner
};

namespace {

void letGo(Thread* thread) {
  if (thread->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete thread;
}

void* runThread(void* argument) {
  Thread* thread = static_cast<Thread*>(argument);
  thread->body(thread->user);
  thread->running.store(false, std::memory_order_release);
  letGo(thread);
  return nullptr;
}

}  // namespace

Thread* startThread(ThreadBody body, void* user) {
  Thread* thread = new (std::nothrow) Thread;
  if (!thread) return nullptr;
  thread->body = body;
  thread->user = user;
  if (pthread_create(&thread->id, nullptr, runThread, thread) != 0) {
    delete thread;
    return nullptr;
  }
  return thread;
}

bool isThreadRunning(Thread* thread) { return thread && thread->running.load(std::memory_order_acquire); }

void waitForThread(Thread* thread) {
  if (!thread || thread->joined) return;
  pthread_join(thread->id, nullptr);
  thread->joined = true;
}

void closeThread(Thread* thread) {
  if (!thread) return;
  if (!thread->joined) pthread_detach(thread->id);
  letGo(thread);
}

struct Lock {
  pthread_mutex_t mutex;
};

Lock* createLock() {
  Lock* lock = new (std::nothrow) Lock;
  if (lock && pthread_mutex_init(&lock->mutex, nullptr) != 0) {
    delete lock;
    return nullptr;
  }
  return lock;
}

void acquireLock(Lock* lock) { pthread_mutex_lock(&lock->mutex); }
void releaseLock(Lock* lock) { pthread_mutex_unlock(&lock->mutex); }

void destroyLock(Lock* lock) {
  if (!lock) return;
  pthread_mutex_destroy(&lock->mutex);
  delete lock;
}

// ThreadSanitizer takes a descriptor number for one file in the whole
// process, and would see the same number in two tables as a race.
void useOwnFileTable() {
#if defined(__linux__) && !defined(__SANITIZE_THREAD__)
  // A failure leaves the shared table, which works as well, only slower.
  (void)unshare(CLONE_FILES);
#endif
}

void yieldThread() { sched_yield(); }

uint32_t currentThreadId() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

}  // namespace platform
