#pragma once
#include <stdint.h>

#include "base/message_code.h"
#include "platform/platform.h"

class DocumentStore;
class ItemArray;
class Domain;

// The one background worker beside the UI thread, and the preparation state
// of domains that the UI thread and the preparing worker claim from each
// other.

// The kinds of work.
constexpr int32_t WORK_PREPARE = 1;  // titles and icons of every domain after a load
constexpr int32_t WORK_SEARCH = 2;   // content search

// The work messages WM_WORK_BEGIN, WM_WORK_RUNNING, WM_WORK_STEP and
// WM_WORK_END, with the values the main window knows them by (WM_USER + 111
// to 114).
namespace work_message {
constexpr uint32_t kBegin = 0x0400 + 111;    // sent before the worker starts: kind, steps
constexpr uint32_t kRunning = 0x0400 + 112;  // posted by the worker first: kind
constexpr uint32_t kStep = 0x0400 + 113;     // posted after each domain or candidate
constexpr uint32_t kEnd = 0x0400 + 114;      // posted by the worker last: kind
}  // namespace work_message

// Where the work messages go. The window layer binds it to SendMessageA and
// PostMessageA on the main window.
class WorkListener {
 public:
  virtual ~WorkListener() = default;
  // Synchronous, on the UI thread.
  virtual void sendWorkMessage(uint32_t message, uint32_t wParam, int32_t lParam) = 0;
  // From the worker: must not block and must touch no window.
  virtual void postWorkMessage(uint32_t message, uint32_t wParam, int32_t lParam) = 0;
};

// Preparation state of a domain of the cache root (bits 24 and 25 of its
// flags), read and changed only under the store lock.
enum class Preparation { None = 0, Preparing = 1, Prepared = 2 };
Preparation preparationOf(const Domain& domain);
void setPreparation(Domain* domain, Preparation state);

// The work kind while the worker runs, else 0; closes the handle of a
// worker that has ended.
int32_t workerBusy(DocumentStore* store);
bool isPrepared(const DocumentStore& store, const Domain* domain);
// Makes sure the domain's documents are prepared when it returns; a large
// domain it claims is shared with a thread per further processor for the
// time of the call. The UI thread waits (yielding) for a domain the worker
// is preparing; the worker skips a domain the UI thread has claimed.
// Nothing for null or a root folder.
void prepareDomain(DocumentStore* store, ItemArray* domain);

// Asks the preparing pass to take this domain before the domains still to
// come (one at a time: a later call replaces an earlier one not yet taken).
// A domain that is claimed or prepared already is left as it is.
void prepareFirst(DocumentStore* store, Domain* domain);

// A domain prepared by the UI thread a few documents at a time, so that
// long work there (Find's walk) can answer the window's messages between
// the parts. It claims the domain without waiting: while another thread
// prepares it, advance only looks whether that thread has finished. A
// prepareDomain on the UI thread meanwhile completes the domain at once
// instead of waiting for the paused work. A claim left unfinished goes back
// to "not prepared", so that the domain is prepared whole when it is next
// needed. One at a time, on the UI thread.
class DomainPreparation {
 public:
  DomainPreparation(DocumentStore* store, Domain* domain);
  ~DomainPreparation();
  DomainPreparation(const DomainPreparation&) = delete;
  DomainPreparation& operator=(const DomainPreparation&) = delete;

  // Prepares up to `count` more documents, or yields once while another
  // thread has the domain in hand. True once the domain is prepared.
  bool advance(int32_t count);

 private:
  void claim();

  DocumentStore* store_;
  Domain* domain_;
  int32_t next_ = 0;
  bool claimed_ = false;
  bool done_ = false;
};

// Starts work of either kind: fills the worker members, sends kBegin with
// the number of steps, then starts the thread, which receives the store.
// When no thread can be started the announced work ends at once with kEnd
// (sent), so that the window is never left waiting; the domains then stay
// unprepared and are prepared when they are selected. With
// `runHereWithoutThread` the body runs on the calling thread instead and
// posts its messages as the thread would (a search has no other way to its
// result). 0, or 0 without doing anything while a worker runs.
MessageCode startWork(DocumentStore* store, int32_t kind, int32_t steps, platform::ThreadBody body,
                      bool runHereWithoutThread = false);

// The body of WORK_PREPARE: every domain of the cache root, shared with a
// thread per further processor, a large domain in runs of its documents; a
// step for each domain, in order, once it is prepared whole.
uint32_t prepareWorker(void* store);

// How threads are started; tests replace it to see a failed start. Null
// restores platform::startThread.
using ThreadStarter = platform::Thread* (*)(platform::ThreadBody body, void* user);
void setThreadStarter(ThreadStarter starter);

// How many threads the preparation uses (the worker's pass, or a
// prepareDomain), the calling one included, whatever the processors and
// the work; tests compare one with many. 0 restores the processor count.
void setPreparingThreads(int32_t threads);
