#include "cache/preparation.h"

#include <atomic>
#include <new>

#include "cache/document_store.h"
#include "cache/store_lock.h"

namespace {

ThreadStarter threadStarter = platform::startThread;
int32_t preparingThreads = 0;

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

constexpr int32_t kMostPreparingThreads = 32;
// Fewer runs than this a thread leave the work to the others.
constexpr int32_t kRunsPerThread = 8;
// A domain is prepared in runs of this many documents, so that a cache
// whose documents lie mostly on one host is still prepared on every
// processor. A smaller domain is one run, claimed whole.
constexpr int32_t kDocumentsPerRun = 512;

int32_t runsOfDomain(const Domain& domain) {
  int32_t runs = (domain.count() + kDocumentsPerRun - 1) / kDocumentsPerRun;
  return runs > 1 ? runs : 1;
}

// How many threads, the calling one included, share this many runs.
int32_t threadsForRuns(int32_t runs) {
  int32_t wanted = platform::processorCount();
  if (wanted > kMostPreparingThreads) wanted = kMostPreparingThreads;
  while (wanted > 1 && runs < wanted * kRunsPerThread) --wanted;
  if (preparingThreads > 0)
    wanted = preparingThreads < kMostPreparingThreads ? preparingThreads : kMostPreparingThreads;
  return wanted;
}

// The runs of one domain that the calling thread has claimed, shared with
// the helpers it starts for the time of the call.
class ClaimedDomainRuns {
 public:
  ClaimedDomainRuns(const DocumentStore& store, Domain* domain) : store_(store), domain_(domain) {}

  bool prepareOneRun() {
    int32_t first = nextRun_.fetch_add(1) * kDocumentsPerRun;
    if (first >= domain_->count()) return false;
    int32_t end = domain_->count() - first > kDocumentsPerRun ? first + kDocumentsPerRun : domain_->count();
    for (int32_t i = first; i < end; ++i) prepareDocument(store_, domain_->document(i));
    return true;
  }

 private:
  const DocumentStore& store_;
  Domain* domain_;
  std::atomic<int32_t> nextRun_{0};
};

uint32_t prepareRunsBeside(void* user) {
  // As for the pass's helpers (see prepareBesideWorker).
  platform::useOwnFileTable();
  ClaimedDomainRuns* runs = static_cast<ClaimedDomainRuns*>(user);
  while (runs->prepareOneRun()) {
  }
  return 0;
}

// Prepares every document of a domain the calling thread has claimed; a
// large one with a thread per further processor, all joined on return.
void prepareClaimedDomain(DocumentStore* store, Domain* domain) {
  ClaimedDomainRuns runs(*store, domain);
  platform::Thread* helpers[kMostPreparingThreads];
  int32_t helperCount = 0;
  int32_t wanted = threadsForRuns(runsOfDomain(*domain));
  for (; helperCount + 1 < wanted; ++helperCount) {
    helpers[helperCount] = platform::startThread(prepareRunsBeside, &runs);
    if (!helpers[helperCount]) break;
  }
  while (runs.prepareOneRun()) {
  }
  for (int32_t i = 0; i < helperCount; ++i) {
    platform::waitForThread(helpers[i]);
    platform::closeThread(helpers[i]);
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
  // The end of a thread is noticed only here, on the next call; until the member is cleared,
  // startWork() starts nothing new.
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
  prepareClaimedDomain(store, domain);
  setPreparation(domain, Preparation::Prepared);
}

void prepareFirst(DocumentStore* store, Domain* domain) {
  StoreLockHolder hold;
  store->preparedFirst = domain;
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
    // The work is finished when this returns, and workerThread stays null, so workerBusy() answers
    // 0 even while the body runs.
    body(store);
  } else {
    notify(store, true, work_message::kEnd, static_cast<uint32_t>(kind), 0);
  }
  return kSuccess;
}

namespace {

// The pass shared by the worker and its helpers: the next run to hand out,
// and, per domain split in runs, how many of its runs are unfinished.
// Everything here is read and changed under the store lock.
class PreparingPass {
 public:
  explicit PreparingPass(DocumentStore* store) : store_(store), root_(store->cacheRoot) {
    runsLeft_ = new (std::nothrow) int32_t[root_.count() > 0 ? root_.count() : 1];
  }
  ~PreparingPass() { delete[] runsLeft_; }
  PreparingPass(const PreparingPass&) = delete;
  PreparingPass& operator=(const PreparingPass&) = delete;

  int32_t runCount() const {
    int32_t runs = 0;
    for (int32_t i = 0; i < root_.count(); ++i) runs += runsOf(i);
    return runs;
  }

  // Prepares the next run handed out; false when none was left.
  bool prepareOneRun() {
    int32_t domainIndex;
    int32_t run;
    if (!takeRun(&domainIndex, &run)) return false;
    Domain* domain = root_.domain(domainIndex);
    int32_t end = (run + 1) * kDocumentsPerRun;
    if (end > domain->count() || runsOf(domainIndex) == 1) end = domain->count();
    for (int32_t i = run * kDocumentsPerRun; i < end; ++i) prepareDocument(*store_, domain->document(i));
    finishRun(domain, domainIndex);
    return true;
  }

 private:
  // Without the table of unfinished runs, every domain is one run.
  int32_t runsOf(int32_t domainIndex) const { return runsLeft_ ? runsOfDomain(*root_.domain(domainIndex)) : 1; }

  // The next run of a domain this pass has claimed. The domain is claimed
  // as its first run is handed out, under the same hold, so that no run of
  // it goes out before the claim is decided; a domain some other thread
  // holds or has prepared is passed over whole.
  bool takeRun(int32_t* domainIndex, int32_t* run) {
    StoreLockHolder hold;
    if (store_->preparedFirst) claimWantedDomain();
    if (wantedDomain_ >= 0) {
      *domainIndex = wantedDomain_;
      *run = wantedRun_;
      if (++wantedRun_ == runsOf(wantedDomain_)) wantedDomain_ = -1;
      return true;
    }
    for (; nextDomain_ < root_.count(); ++nextDomain_, nextRun_ = 0) {
      Domain* domain = root_.domain(nextDomain_);
      int32_t runs = runsOf(nextDomain_);
      if (nextRun_ == 0) {
        if (stateBits(domain->flags()) != Preparation::None) continue;
        domain->setFlags((domain->flags() & ~item_flags::kPreparationMask) | item_flags::kPreparing);
        if (runsLeft_) runsLeft_[nextDomain_] = runs;
      }
      *domainIndex = nextDomain_;
      *run = nextRun_;
      if (++nextRun_ == runs) {
        ++nextDomain_;
        nextRun_ = 0;
      }
      return true;
    }
    return false;
  }

  // The domain a selection waits for is claimed at once if no one holds it
  // and none of its runs went out; the cursor in domain order then passes
  // it over as claimed. Under the store lock.
  void claimWantedDomain() {
    Domain* wanted = store_->preparedFirst;
    store_->preparedFirst = nullptr;
    if (wantedDomain_ >= 0) return;
    // Found among the root's domains before it is read: one asked for
    // before a reload is no longer there.
    for (int32_t i = 0; i < root_.count(); ++i) {
      if (root_.domain(i) != wanted) continue;
      if (stateBits(wanted->flags()) != Preparation::None) return;
      wanted->setFlags((wanted->flags() & ~item_flags::kPreparationMask) | item_flags::kPreparing);
      if (runsLeft_) runsLeft_[i] = runsOf(i);
      wantedDomain_ = i;
      wantedRun_ = 0;
      return;
    }
  }

  // The domain is prepared once its last run is done, whichever thread did
  // which.
  void finishRun(Domain* domain, int32_t domainIndex) {
    StoreLockHolder hold;
    if (runsLeft_ && --runsLeft_[domainIndex] > 0) return;
    domain->setFlags((domain->flags() & ~item_flags::kPreparationMask) | item_flags::kPrepared);
  }

  DocumentStore* store_;
  RootFolder& root_;
  int32_t* runsLeft_;
  int32_t nextDomain_ = 0;
  int32_t nextRun_ = 0;
  // The runs of the domain taken first, else -1.
  int32_t wantedDomain_ = -1;
  int32_t wantedRun_ = 0;
};

// Prepares the runs no other thread has taken, beside the worker.
uint32_t prepareBesideWorker(void* user) {
  // Each page is opened and closed: where the open files are the
  // process's, every thread would wait on the others' at each of them. The
  // cache folder was opened by the load, in the table the helper starts with.
  platform::useOwnFileTable();
  PreparingPass* pass = static_cast<PreparingPass*>(user);
  while (pass->prepareOneRun()) {
  }
  return 0;
}

}  // namespace

// The domains are handed out to a thread per further processor, a large
// domain in runs of documents: each domain is claimed by the pass once, and
// the worker posts a step for each domain, in their order, once it is
// prepared.
uint32_t prepareWorker(void* user) {
  DocumentStore* store = static_cast<DocumentStore*>(user);
  notify(store, false, work_message::kRunning, WORK_PREPARE, 0);
  RootFolder& root = store->cacheRoot;
  int32_t count = root.count();
  PreparingPass pass(store);
  platform::Thread* helpers[kMostPreparingThreads];
  int32_t helperCount = 0;
  int32_t wanted = threadsForRuns(pass.runCount());
  for (; helperCount + 1 < wanted; ++helperCount) {
    helpers[helperCount] = platform::startThread(prepareBesideWorker, &pass);
    if (!helpers[helperCount]) break;
  }
  int32_t stepped = 0;
  for (;;) {
    bool more = pass.prepareOneRun();
    for (; stepped < count && preparationOf(*root.domain(stepped)) == Preparation::Prepared; ++stepped) {
      notify(store, false, work_message::kStep, 0, 0);
    }
    if (!more) break;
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

void setPreparingThreads(int32_t threads) { preparingThreads = threads; }
