#include "cache/preparation.h"

#include "cache/document_store.h"
#include "cache/store_lock.h"

namespace {

ThreadStarter threadStarter = platform::startThread;

constexpr uint32_t kStateShift = 24;

Preparation stateBits(uint32_t flags) {
  return static_cast<Preparation>((flags & item_flags::kPreparationMask) >> kStateShift);
}

void notify(DocumentStore* store, bool send, uint32_t message, uint32_t wParam, int32_t lParam) {
  WorkListener* listener = store->notifyTarget;
  if (!listener) return;
  if (send) {
    listener->sendWorkMessage(message, wParam, lParam);
  } else {
    listener->postWorkMessage(message, wParam, lParam);
  }
}

// Claims the domain for the calling thread: the state that was found. The
// UI thread waits while another thread prepares the domain.
Preparation claimDomain(const DocumentStore& store, Domain* domain) {
  bool isMainThread = platform::currentThreadId() == store.mainThreadId;
  for (;;) {
    Preparation found;
    {
      StoreLockHolder hold;
      found = stateBits(domain->flags());
      if (found == Preparation::None) {
        domain->setFlags((domain->flags() & ~item_flags::kPreparationMask) | item_flags::kPreparing);
      }
    }
    if (found != Preparation::Preparing || !isMainThread) return found;
    // The UI thread's own paused work holds it: finishing it here is the
    // only way it ever gets finished.
    if (domain == store.domainInUiHands) return Preparation::None;
    platform::yieldThread();
  }
}

}  // namespace

Preparation preparationOf(const Domain& domain) { return stateBits(lockedFlags(domain)); }

void setPreparation(Domain* domain, Preparation state) {
  changeFlagsLocked(domain, static_cast<uint32_t>(state) << kStateShift, item_flags::kPreparationMask);
}

int32_t workerBusy(DocumentStore* store) {
  if (!store->workerThread) return 0;
  if (platform::isThreadRunning(store->workerThread)) return store->workKind;
  platform::closeThread(store->workerThread);
  store->workerThread = nullptr;
  return 0;
}

bool isPrepared(const DocumentStore&, const Domain* domain) {
  return domain && preparationOf(*domain) == Preparation::Prepared;
}

void prepareDomain(DocumentStore* store, ItemArray* list) {
  if (!list || list->isNested()) return;
  Domain* domain = static_cast<Domain*>(list);
  if (claimDomain(*store, domain) != Preparation::None) return;
  for (int32_t i = 0; i < domain->count(); ++i) prepareDocument(*store, domain->document(i));
  setPreparation(domain, Preparation::Prepared);
}

DomainPreparation::DomainPreparation(DocumentStore* store, Domain* domain) : store_(store), domain_(domain) { claim(); }

DomainPreparation::~DomainPreparation() {
  if (!claimed_) return;
  store_->domainInUiHands = nullptr;
  if (!done_ && preparationOf(*domain_) == Preparation::Preparing) setPreparation(domain_, Preparation::None);
}

void DomainPreparation::claim() {
  StoreLockHolder hold;
  Preparation found = stateBits(domain_->flags());
  if (found == Preparation::None) {
    domain_->setFlags((domain_->flags() & ~item_flags::kPreparationMask) | item_flags::kPreparing);
    claimed_ = true;
    store_->domainInUiHands = domain_;
  }
  done_ = found == Preparation::Prepared;
}

bool DomainPreparation::advance(int32_t count) {
  if (done_) return true;
  // Prepared under the paused work by prepareDomain, or by another thread.
  if (preparationOf(*domain_) == Preparation::Prepared) {
    done_ = true;
    if (claimed_) store_->domainInUiHands = nullptr;
    return true;
  }
  if (!claimed_) {
    platform::yieldThread();
    claim();
    if (!claimed_) return done_;
  }
  for (; next_ < domain_->count() && count > 0; ++next_, --count) prepareDocument(*store_, domain_->document(next_));
  if (next_ < domain_->count()) return false;
  setPreparation(domain_, Preparation::Prepared);
  store_->domainInUiHands = nullptr;
  done_ = true;
  return true;
}

MessageCode startWork(DocumentStore* store, int32_t kind, int32_t steps, platform::ThreadBody body,
                      bool runHereWithoutThread) {
  if (workerBusy(store)) return kSuccess;
  store->workKind = kind;
  notify(store, true, work_message::kBegin, static_cast<uint32_t>(kind), steps);
  store->workerThread = threadStarter(body, store);
  if (store->workerThread) return kSuccess;
  if (runHereWithoutThread) {
    body(store);
  } else {
    notify(store, true, work_message::kEnd, static_cast<uint32_t>(kind), 0);
  }
  return kSuccess;
}

namespace {

constexpr int32_t kMostPreparingThreads = 32;
// Fewer domains than this a thread leave the work to the worker alone.
constexpr int32_t kDomainsPerThread = 8;

// Prepares the domains no other thread has claimed, beside the worker.
uint32_t prepareBesideWorker(void* user) {
  DocumentStore* store = static_cast<DocumentStore*>(user);
  // Each page is opened and closed: where the open files are the
  // process's, every thread would wait on the others' at each of them. The
  // cache folder was opened by the load, in the table the helper starts with.
  platform::useOwnFileTable();
  for (int32_t i = 0; i < store->cacheRoot.count(); ++i) prepareDomain(store, store->cacheRoot.domain(i));
  return 0;
}

}  // namespace

// The domains are shared with a thread per further processor: each domain
// is claimed by one thread, and the worker posts a step for each domain,
// in their order, once it is prepared.
uint32_t prepareWorker(void* user) {
  DocumentStore* store = static_cast<DocumentStore*>(user);
  notify(store, false, work_message::kRunning, WORK_PREPARE, 0);
  RootFolder& root = store->cacheRoot;
  int32_t count = root.count();
  platform::Thread* helpers[kMostPreparingThreads];
  int32_t helperCount = 0;
  int32_t wanted = platform::processorCount();
  if (wanted > kMostPreparingThreads) wanted = kMostPreparingThreads;
  while (wanted > 1 && count < wanted * kDomainsPerThread) --wanted;
  for (; helperCount + 1 < wanted; ++helperCount) {
    helpers[helperCount] = platform::startThread(prepareBesideWorker, store);
    if (!helpers[helperCount]) break;
  }
  int32_t stepped = 0;
  for (int32_t i = 0; i < count; ++i) {
    prepareDomain(store, root.domain(i));
    for (; stepped < count && preparationOf(*root.domain(stepped)) == Preparation::Prepared; ++stepped) {
      notify(store, false, work_message::kStep, 0, 0);
    }
  }
  for (int32_t i = 0; i < helperCount; ++i) {
    platform::waitForThread(helpers[i]);
    platform::closeThread(helpers[i]);
  }
  // Every domain is prepared now, or in the hands of the UI thread, which
  // finishes it before it reads the end.
  for (; stepped < count; ++stepped) notify(store, false, work_message::kStep, 0, 0);
  notify(store, false, work_message::kEnd, WORK_PREPARE, 0);
  return 0;
}

void setThreadStarter(ThreadStarter starter) { threadStarter = starter ? starter : platform::startThread; }
