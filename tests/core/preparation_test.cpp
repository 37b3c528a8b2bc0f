// The preparing worker and the UI thread's claims on domains. Run under
// ThreadSanitizer by the tsan sub-build as well.
#include "cache/preparation.h"

#include <gtest/gtest.h>
#include <string.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cache/cache_loader.h"
#include "cache/document_store.h"
#include "cache/store_lock.h"
#include "cache/type_table.h"
#include "store_fixture.h"
#include "test_paths.h"
#include "work_recorder.h"

namespace {

// The hosts of the fixture, three documents each.
constexpr int32_t kHosts = 200;

// How often the shell was asked for the icon of each cache file.
std::mutex iconMutex;
// Maps a path to its number of requests. Both threads may add to it, so additions hold iconMutex.
// The tests read it without the lock, but only after waiting for the worker to end.
std::map<std::string, int> iconRequests;
// Gives 1 for each extension, unlike the 9 of countedFileIcon, so a document showing 9 must have
// got its icon from the file itself.
bool extensionIcons(const char* const*, int32_t count, int32_t* icons) {
  for (int32_t i = 0; i < count; ++i) icons[i] = 1;
  return true;
}
int32_t countedFileIcon(const char* path) {
  std::lock_guard<std::mutex> hold(iconMutex);
  ++iconRequests[path];
  return 9;
}
const ShellIcons countingIcons = {extensionIcons, countedFileIcon};

class PreparingWorker : public ::testing::Test {
 protected:
  void SetUp() override {
    // The gate and the icon functions are set before the store exists, so a worker started by a
    // later load finds them in place.
    gateOpen = false;
    setShellIcons(&countingIcons);
    iconRequests.clear();
    test_.reset(new TestStore(joinPath(makeScratchFolder(), "ZEVO.INI"), fixturePath("store_many_hosts")));
    ASSERT_EQ(store().status(), 0);
  }
  void TearDown() override {
    // The worker uses the store, so it has to finish before the reset destroys it. This also holds
    // when a failed assertion has left the test early with the worker still waiting.
    letWorkerFinish(&store());
    test_.reset();
    setThreadStarter(nullptr);
    setShellIcons(nullptr);
  }
  DocumentStore& store() { return test_->store; }
  // Opens the gate first, or the wait for a worker held by gatedStarter would never end. The busy
  // state is asked after the wait, and the thread pointer is expected to be null only after that.
  void finishWork() {
    gateOpen = true;
    platform::waitForThread(store().workerThread);
    EXPECT_EQ(workerBusy(&store()), 0);
    EXPECT_EQ(store().workerThread, nullptr);
  }
  // Every document of the domain as its preparation leaves it.
  static void expectPrepared(const Domain& domain) {
    for (int32_t i = 0; i < domain.count(); ++i) {
      const Document& document = *domain.document(i);
      char title[64];
      document.copyTitle(title, sizeof title);
      // Documents of type 0 must have received a title that starts with "Page ". The others show
      // their file name and the icon from countedFileIcon.
      if (document.typeNumber() == 0) {
        EXPECT_EQ(strncmp(title, "Page ", 5), 0) << document.name();
        EXPECT_FALSE(lockedFlags(document) & item_flags::kTitlePending) << document.name();
      } else {
        EXPECT_STREQ(title, "c.png");
        EXPECT_EQ(document.icon(), 9);
      }
    }
  }
  std::unique_ptr<TestStore> test_;
  RecordingListener listener_;
};

}  // namespace

TEST_F(PreparingWorker, ALoadAnnouncesItsWorkAndTheWorkerPreparesEveryDomain) {
  ASSERT_EQ(loadCache(&store(), &listener_), 0);
  ASSERT_NE(store().workerThread, nullptr);
  // The messages are fetched only after the worker has ended, so the list is complete.
  finishWork();
  std::vector<Message> messages = listener_.messages();
  int32_t domains = store().cacheRoot.count();
  ASSERT_EQ(domains, kHosts);
  expectWorkMessages(messages, WORK_PREPARE, domains);
  for (int32_t i = 0; i < domains; ++i) {
    EXPECT_TRUE(isPrepared(store(), store().cacheRoot.domain(i)));
    expectPrepared(*store().cacheRoot.domain(i));
  }
  // 200 paths for 600 documents: one document in three, on average, asks for the icon of its file.
  EXPECT_EQ(iconRequests.size(), static_cast<size_t>(kHosts));
}

namespace {

// Checks, as the worker posts each step, that the domain of that step is
// prepared: the steps come in the domains' order, each once its domain is
// ready, whichever thread prepared it.
class StepCheckingListener : public RecordingListener {
 public:
  explicit StepCheckingListener(const DocumentStore& store) : store_(store) {}
  void postWorkMessage(uint32_t message, uint32_t wParam, int32_t lParam) override {
    if (message == work_message::kStep) {
      const RootFolder& root = store_.cacheRoot;
      if (steps_ >= root.count() || preparationOf(*root.domain(steps_)) != Preparation::Prepared) ++early_;
      ++steps_;
    } else if (message == work_message::kEnd) {
      for (int32_t i = 0; i < store_.cacheRoot.count(); ++i) {
        if (preparationOf(*store_.cacheRoot.domain(i)) != Preparation::Prepared) ++unpreparedAtEnd_;
      }
    }
    RecordingListener::postWorkMessage(message, wParam, lParam);
  }
  int32_t early() const { return early_; }
  int32_t unpreparedAtEnd() const { return unpreparedAtEnd_; }

 private:
  const DocumentStore& store_;
  int32_t steps_ = 0;  // the worker's alone
  int32_t early_ = 0;
  int32_t unpreparedAtEnd_ = 0;
};

// An icon that takes a while, so that a domain stays in a helper's hands
// long enough for the worker to reach it.
int32_t slowFileIcon(const char* path) {
  for (int i = 0; i < 20; ++i) platform::yieldThread();
  return countedFileIcon(path);
}
const ShellIcons slowIcons = {extensionIcons, slowFileIcon};

}  // namespace

// The worker shares the domains with helpers, one per further processor.
TEST_F(PreparingWorker, EachStepComesInOrderOnceItsDomainIsPrepared) {
  setShellIcons(&slowIcons);
  StepCheckingListener listener(store());
  ASSERT_EQ(loadCache(&store(), &listener), 0);
  finishWork();
  expectWorkMessages(listener.messages(), WORK_PREPARE, kHosts);
  EXPECT_EQ(listener.early(), 0);
  EXPECT_EQ(listener.unpreparedAtEnd(), 0);
  for (int32_t i = 0; i < store().cacheRoot.count(); ++i) expectPrepared(*store().cacheRoot.domain(i));
  EXPECT_EQ(iconRequests.size(), static_cast<size_t>(kHosts));
  for (const auto& request : iconRequests) EXPECT_EQ(request.second, 1) << request.first;
}

// Notes, at the first step, whether the domain was prepared then.
class FirstStepListener : public WorkListener {
 public:
  explicit FirstStepListener(const Domain* watched) : watched_(watched) {}
  void sendWorkMessage(uint32_t, uint32_t, int32_t) override {}
  void postWorkMessage(uint32_t message, uint32_t, int32_t) override {
    if (message != work_message::kStep || steps_++ > 0) return;
    preparedAtFirstStep_ = preparationOf(*watched_) == Preparation::Prepared;
  }
  bool preparedAtFirstStep() const { return preparedAtFirstStep_; }

 private:
  const Domain* watched_;
  std::atomic<int> steps_{0};
  std::atomic<bool> preparedAtFirstStep_{false};
};

TEST_F(PreparingWorker, TheDomainASelectionWaitsForIsPreparedFirstAndOnlyOnce) {
  // One thread takes the runs one after the other: the last domain, asked
  // for before the worker runs, comes before the first.
  setPreparingThreads(1);
  setThreadStarter(gatedStarter);
  ASSERT_EQ(loadCache(&store(), &listener_), 0);
  Domain* last = store().cacheRoot.domain(store().cacheRoot.count() - 1);
  FirstStepListener firstStep(last);
  store().notifyTarget = &firstStep;
  prepareFirst(&store(), last);
  finishWork();
  setPreparingThreads(0);
  EXPECT_TRUE(firstStep.preparedAtFirstStep());
  for (int32_t i = 0; i < store().cacheRoot.count(); ++i) expectPrepared(*store().cacheRoot.domain(i));
  EXPECT_EQ(iconRequests.size(), static_cast<size_t>(kHosts));
  for (const auto& request : iconRequests) EXPECT_EQ(request.second, 1) << request.first;
  EXPECT_EQ(store().preparedFirst, nullptr);
}

TEST_F(PreparingWorker, ADomainAskedForFirstThatTheUiThreadHoldsOrThatIsGoneIsLeftAlone) {
  setPreparingThreads(1);
  setThreadStarter(gatedStarter);
  ASSERT_EQ(loadCache(&store(), &listener_), 0);
  Domain* last = store().cacheRoot.domain(store().cacheRoot.count() - 1);
  prepareDomain(&store(), last);
  prepareFirst(&store(), last);
  finishWork();
  Domain stranger("gone.example", false);
  prepareFirst(&store(), &stranger);
  ASSERT_EQ(startWork(&store(), WORK_PREPARE, 0, prepareWorker), 0);
  finishWork();
  setPreparingThreads(0);
  EXPECT_EQ(preparationOf(stranger), Preparation::None);
  for (int32_t i = 0; i < store().cacheRoot.count(); ++i) expectPrepared(*store().cacheRoot.domain(i));
  for (const auto& request : iconRequests) EXPECT_EQ(request.second, 1) << request.first;
}

TEST_F(PreparingWorker, TheUiThreadPreparesADomainAtOnceAndTheWorkerSkipsIt) {
  // The worker is held back until finishWork opens the gate, so the chosen domain is certain to be
  // unprepared when the UI thread claims it.
  setThreadStarter(gatedStarter);
  ASSERT_EQ(loadCache(&store(), &listener_), 0);
  Domain* last = store().cacheRoot.domain(store().cacheRoot.count() - 1);
  EXPECT_FALSE(isPrepared(store(), last));
  prepareDomain(&store(), last);
  EXPECT_TRUE(isPrepared(store(), last));
  expectPrepared(*last);
  // A second selection prepares nothing again.
  prepareDomain(&store(), last);
  EXPECT_EQ(workerBusy(&store()), WORK_PREPARE);
  finishWork();
  // A count of exactly 1 shows that neither the second call nor the worker repeated the work on
  // the last domain.
  for (const auto& request : iconRequests) EXPECT_EQ(request.second, 1) << request.first;
  EXPECT_EQ(iconRequests.size(), static_cast<size_t>(kHosts));
  // Root folders and null have no preparation.
  prepareDomain(&store(), &store().cacheRoot);
  prepareDomain(&store(), nullptr);
  EXPECT_FALSE(isPrepared(store(), nullptr));
}

TEST_F(PreparingWorker, TheUiThreadPreparesADomainInPartsAndTheWorkerSkipsIt) {
  setThreadStarter(gatedStarter);
  ASSERT_EQ(loadCache(&store(), &listener_), 0);
  Domain* last = store().cacheRoot.domain(store().cacheRoot.count() - 1);
  ASSERT_EQ(last->count(), 3);
  {
    DomainPreparation preparation(&store(), last);
    EXPECT_FALSE(preparation.advance(2));
    EXPECT_EQ(preparationOf(*last), Preparation::Preparing) << "claimed from the worker between the parts";
    EXPECT_TRUE(preparation.advance(2));
    EXPECT_TRUE(preparation.advance(2));
  }
  EXPECT_TRUE(isPrepared(store(), last));
  expectPrepared(*last);
  EXPECT_EQ(store().domainInUiHands, nullptr);
  finishWork();
  for (const auto& request : iconRequests) EXPECT_EQ(request.second, 1) << request.first;
  EXPECT_EQ(iconRequests.size(), static_cast<size_t>(kHosts));
}

TEST_F(PreparingWorker, ASelectionBetweenThePartsCompletesTheDomainInsteadOfWaitingForThem) {
  setThreadStarter(gatedStarter);
  ASSERT_EQ(loadCache(&store(), &listener_), 0);
  Domain* last = store().cacheRoot.domain(store().cacheRoot.count() - 1);
  DomainPreparation preparation(&store(), last);
  EXPECT_FALSE(preparation.advance(1));
  // The UI thread waits for a domain being prepared; waiting for its own
  // paused parts it would wait for ever.
  prepareDomain(&store(), last);
  EXPECT_TRUE(isPrepared(store(), last));
  expectPrepared(*last);
  EXPECT_TRUE(preparation.advance(1));
  EXPECT_EQ(store().domainInUiHands, nullptr);
  finishWork();
}

TEST_F(PreparingWorker, PartsLeftUnfinishedGiveTheDomainBack) {
  setThreadStarter(gatedStarter);
  ASSERT_EQ(loadCache(&store(), &listener_), 0);
  Domain* last = store().cacheRoot.domain(store().cacheRoot.count() - 1);
  {
    DomainPreparation preparation(&store(), last);
    EXPECT_FALSE(preparation.advance(1));
  }
  EXPECT_EQ(preparationOf(*last), Preparation::None);
  EXPECT_EQ(store().domainInUiHands, nullptr);
  // The worker, which has not come to it yet, prepares it whole.
  finishWork();
  EXPECT_TRUE(isPrepared(store(), last));
  expectPrepared(*last);
}

TEST_F(PreparingWorker, PartsWaitWithoutBlockingForADomainAnotherThreadPrepares) {
  setThreadStarter(gatedStarter);
  ASSERT_EQ(loadCache(&store(), &listener_), 0);
  Domain* last = store().cacheRoot.domain(store().cacheRoot.count() - 1);
  // As the worker leaves a domain it has claimed.
  setPreparation(last, Preparation::Preparing);
  {
    DomainPreparation preparation(&store(), last);
    EXPECT_FALSE(preparation.advance(3));
    EXPECT_FALSE(preparation.advance(3));
    setPreparation(last, Preparation::Prepared);
    EXPECT_TRUE(preparation.advance(3));
  }
  EXPECT_EQ(preparationOf(*last), Preparation::Prepared) << "another thread's domain is never given back";
  finishWork();
}

TEST_F(PreparingWorker, ALoadWhileTheWorkerRunsChangesNothing) {
  setThreadStarter(gatedStarter);
  ASSERT_EQ(loadCache(&store(), &listener_), 0);
  Document* before = store().cacheRoot.domain(0)->document(0);
  // The store is pointed at other data first, so a load that did go through would bring different
  // documents. Both calls return 0 all the same, and the single message is the one from the first
  // load.
  test_->setDirectory(fixturePath("store_listing"));
  EXPECT_EQ(loadCache(&store(), &listener_), 0);
  EXPECT_EQ(loadDocuments(&store()), 0);
  EXPECT_EQ(store().cacheRoot.domain(0)->document(0), before);
  EXPECT_EQ(listener_.messages().size(), 1u);
  finishWork();
}

TEST_F(PreparingWorker, AWorkerThatCannotStartEndsTheAnnouncedWorkAtOnce) {
  setThreadStarter(failingStarter);
  ASSERT_EQ(loadCache(&store(), &listener_), 0);
  std::vector<Message> messages = listener_.messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].message, work_message::kBegin);
  EXPECT_EQ(messages[1].message, work_message::kEnd);
  EXPECT_EQ(messages[1].wParam, 1u);
  // There is no worker to report the end, so the loading thread does it itself, which keeps begin
  // and end paired.
  EXPECT_TRUE(messages[1].sent && messages[1].fromMainThread);
  EXPECT_EQ(workerBusy(&store()), 0);
  // The domains wait for their selection.
  Domain* domain = store().cacheRoot.domain(7);
  EXPECT_FALSE(isPrepared(store(), domain));
  prepareDomain(&store(), domain);
  expectPrepared(*domain);
  // And the next load may start its worker.
  setThreadStarter(nullptr);
  ASSERT_EQ(loadCache(&store(), &listener_), 0);
  finishWork();
  EXPECT_TRUE(isPrepared(store(), store().cacheRoot.domain(7)));
}

// The UI thread selects domains, sorts, reads titles and hides documents
// while the worker prepares: it never sees a half-prepared domain, and no
// flag change of either thread is lost.
TEST_F(PreparingWorker, TheUiThreadAndTheWorkerRaceWithoutHarm) {
  ASSERT_EQ(loadCache(&store(), &listener_), 0);
  RootFolder& root = store().cacheRoot;
  uint32_t seed = 12345;
  int32_t rounds = 0;
  std::set<const Document*> hidden;
  // Runs as long as the worker does, but at least 30 rounds in case the worker ends early.
  while (workerBusy(&store()) || rounds < 30) {
    // A fixed seed gives the same sequence of domains in each run, so only the timing varies. The
    // low bits of such a generator repeat soonest, so they are shifted out before use.
    seed = seed * 1103515245 + 12345;
    Domain* domain = root.domain(static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(root.count())));
    // If the worker has already claimed this domain, the call may return only when its preparation
    // is complete, as the next two checks demand.
    prepareDomain(&store(), domain);
    ASSERT_TRUE(isPrepared(store(), domain));
    expectPrepared(*domain);
    // Readers of domains that may still be in preparation.
    for (int32_t reader = 0; reader < 10; ++reader) {
      // After the shift at most 28 bits remain, so adding up to 63 still fits an int32_t and the
      // index cannot be negative. Steps of 7 reach ten different domains out of 200.
      int32_t index = static_cast<int32_t>((seed >> 4) + static_cast<uint32_t>(reader) * 7) % root.count();
      Domain* other = root.domain(index);
      char text[64];
      for (int32_t i = 0; i < other->count(); ++i)
        documentColumnText(*other->document(i), kColumnTitle, text, sizeof text);
      compareDocuments(*other->document(0), *other->document(1), 1);
      EXPECT_GE(other->document(2)->icon(), 0);
      // Hidden shares one flag word with TitlePending, which the worker may be clearing now.
      // Without the lock, one thread could write back an old copy and lose the other's bit.
      changeFlagsLocked(other->document(0), item_flags::kHidden, 0);
      hidden.insert(other->document(0));
    }
    ++rounds;
  }
  platform::waitForThread(store().workerThread);
  workerBusy(&store());
  for (int32_t i = 0; i < root.count(); ++i) {
    Domain* domain = root.domain(i);
    EXPECT_TRUE(isPrepared(store(), domain));
    expectPrepared(*domain);
    // Hidden, where set, survived the worker's clearing of TitlePending.
    const Document* first = domain->document(0);
    EXPECT_EQ((lockedFlags(*first) & item_flags::kHidden) != 0, hidden.count(first) == 1) << first->name();
  }
  // Whichever thread claimed a domain did all of its icon requests, and the other made none.
  for (const auto& request : iconRequests) EXPECT_EQ(request.second, 1) << request.first;
}

namespace {

// The documents of the fixture's one host, more than a thread's run.
constexpr int32_t kOneHostDocuments = 3000;
constexpr int32_t kManyThreads = 4;

// What the preparation leaves in a document, and in every document of the
// store in their order.
std::string documentState(const Document& document) {
  char title[256];
  document.copyTitle(title, sizeof title);
  bool pending = (lockedFlags(document) & item_flags::kTitlePending) != 0;
  return std::string(document.name()) + "|" + title + "|" + std::to_string(document.icon()) +
         (pending ? "|pending" : "");
}
std::vector<std::string> preparedState(const RootFolder& root) {
  std::vector<std::string> state;
  for (int32_t d = 0; d < root.count(); ++d) {
    for (int32_t i = 0; i < root.domain(d)->count(); ++i) state.push_back(documentState(*root.domain(d)->document(i)));
  }
  return state;
}

// Counts the steps and the end at which some document is not yet as the
// whole preparation leaves it.
class WholeAtStepListener : public RecordingListener {
 public:
  WholeAtStepListener(const DocumentStore& store, const std::vector<std::string>* expected)
      : store_(store), expected_(expected) {}
  void postWorkMessage(uint32_t message, uint32_t wParam, int32_t lParam) override {
    if (expected_ && (message == work_message::kStep || message == work_message::kEnd) &&
        preparedState(store_.cacheRoot) != *expected_) {
      ++notWhole_;
    }
    RecordingListener::postWorkMessage(message, wParam, lParam);
  }
  int32_t notWhole() const { return notWhole_; }

 private:
  const DocumentStore& store_;
  const std::vector<std::string>* expected_;
  int32_t notWhole_ = 0;  // the worker's alone
};

// An icon slow enough that the threads are still at the domain when the UI
// thread comes to it.
int32_t sleepyFileIcon(const char* path) {
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return countedFileIcon(path);
}
const ShellIcons sleepyIcons = {extensionIcons, sleepyFileIcon};

// A cache whose documents all lie on one host: its one domain is shared by
// the preparing threads in runs of documents.
class PreparingOneLargeDomain : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = makeScratchFolder();
    setShellIcons(&countingIcons);
    // What one thread makes of it, as before the runs.
    expected_ = preparedWith(1, &countingIcons);
    expectedIcons_ = iconRequests.size();
    setPreparingThreads(kManyThreads);
  }
  void TearDown() override {
    if (test_) letWorkerFinish(&store());
    test_.reset();
    setPreparingThreads(0);
    setThreadStarter(nullptr);
    setShellIcons(nullptr);
  }
  std::unique_ptr<TestStore> newStore() {
    iconRequests.clear();
    return std::unique_ptr<TestStore>(new TestStore(joinPath(scratch_, "ZEVO.INI"), fixturePath("store_one_host")));
  }
  // Loads the cache with the preparation on this many threads and waits
  // for its end: the state it leaves.
  std::vector<std::string> preparedWith(int32_t threads, const ShellIcons* icons) {
    setPreparingThreads(threads);
    setShellIcons(icons);
    std::unique_ptr<TestStore> test = newStore();
    WholeAtStepListener listener(test->store, threads == 1 ? nullptr : &expected_);
    EXPECT_EQ(loadCache(&test->store, &listener), 0);
    EXPECT_NE(test->store.workerThread, nullptr);
    letWorkerFinish(&test->store);
    expectWorkMessages(listener.messages(), WORK_PREPARE, 1);
    EXPECT_EQ(listener.notWhole(), 0) << "a step or the end came before the domain was whole";
    EXPECT_TRUE(isPrepared(test->store, test->store.cacheRoot.domain(0)));
    return preparedState(test->store.cacheRoot);
  }
  // The worker held at its start, where the starter is gatedStarter.
  void loadStore(ThreadStarter starter) {
    gateOpen = false;
    setThreadStarter(starter);
    test_ = newStore();
    ASSERT_EQ(loadCache(&store(), &listener_), 0);
    ASSERT_EQ(store().cacheRoot.count(), 1);
    domain_ = store().cacheRoot.domain(0);
  }
  // Once the preparing threads have claimed the domain.
  void waitUntilThePassHasIt() {
    while (preparationOf(*domain_) == Preparation::None) platform::yieldThread();
    ASSERT_EQ(preparationOf(*domain_), Preparation::Preparing) << "prepared before the UI thread came to it";
  }
  void expectEachFileAskedOnce() {
    EXPECT_EQ(iconRequests.size(), expectedIcons_);
    for (const auto& request : iconRequests) EXPECT_EQ(request.second, 1) << request.first;
  }
  DocumentStore& store() { return test_->store; }

  std::string scratch_;
  std::vector<std::string> expected_;
  size_t expectedIcons_ = 0;
  std::unique_ptr<TestStore> test_;
  RecordingListener listener_;
  Domain* domain_ = nullptr;
};

}  // namespace

TEST_F(PreparingOneLargeDomain, ManyThreadsPrepareItWholeAndAsOneThreadDoes) {
  ASSERT_EQ(expected_.size(), static_cast<size_t>(kOneHostDocuments));
  int32_t titled = 0;
  for (const std::string& state : expected_) titled += state.find("|pending") == std::string::npos;
  EXPECT_GT(titled, kOneHostDocuments / 2);
  EXPECT_GT(expectedIcons_, 0u);
  for (int32_t threads : {2, kManyThreads, 9}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(preparedWith(threads, &slowIcons), expected_);
    expectEachFileAskedOnce();
  }
}

// The selection at a load of a cache on one host claims its domain before
// the worker starts.
TEST_F(PreparingOneLargeDomain, TheUiThreadPreparesItOnOneThreadOrManyAlike) {
  for (int32_t threads : {1, kManyThreads}) {
    SCOPED_TRACE(threads);
    setPreparingThreads(threads);
    loadStore(gatedStarter);
    prepareDomain(&store(), domain_);
    EXPECT_TRUE(isPrepared(store(), domain_));
    EXPECT_EQ(preparedState(store().cacheRoot), expected_);
    letWorkerFinish(&store());
    expectEachFileAskedOnce();
  }
}

TEST_F(PreparingOneLargeDomain, TheUiThreadWaitsUntilEveryRunIsDone) {
  setShellIcons(&sleepyIcons);
  loadStore(gatedStarter);
  gateOpen = true;
  waitUntilThePassHasIt();
  prepareDomain(&store(), domain_);
  EXPECT_EQ(preparedState(store().cacheRoot), expected_);
  letWorkerFinish(&store());
  expectEachFileAskedOnce();
}

TEST_F(PreparingOneLargeDomain, PartsWaitForTheThreadsWithoutPreparingAnything) {
  setShellIcons(&sleepyIcons);
  loadStore(gatedStarter);
  gateOpen = true;
  waitUntilThePassHasIt();
  {
    DomainPreparation preparation(&store(), domain_);
    while (!preparation.advance(8)) {
    }
    EXPECT_EQ(preparedState(store().cacheRoot), expected_);
  }
  EXPECT_EQ(store().domainInUiHands, nullptr);
  letWorkerFinish(&store());
  expectEachFileAskedOnce();
}

TEST_F(PreparingOneLargeDomain, PartsGivenBackUnfinishedAreLeftToTheThreadsWhole) {
  loadStore(gatedStarter);
  {
    DomainPreparation preparation(&store(), domain_);
    for (int32_t part = 0; part < 5; ++part) EXPECT_FALSE(preparation.advance(8));
  }
  EXPECT_EQ(preparationOf(*domain_), Preparation::None);
  letWorkerFinish(&store());
  EXPECT_EQ(preparedState(store().cacheRoot), expected_);
  // The walk's 40 documents were prepared again by the threads.
  for (const auto& request : iconRequests) EXPECT_LE(request.second, 2) << request.first;
  EXPECT_EQ(iconRequests.size(), expectedIcons_);
}

TEST_F(PreparingOneLargeDomain, ASelectionBetweenThePartsCompletesItAndTheThreadsPassItOver) {
  loadStore(gatedStarter);
  DomainPreparation preparation(&store(), domain_);
  EXPECT_FALSE(preparation.advance(8));
  prepareDomain(&store(), domain_);
  EXPECT_EQ(preparedState(store().cacheRoot), expected_);
  EXPECT_TRUE(preparation.advance(8));
  letWorkerFinish(&store());
  expectEachFileAskedOnce();
}
