// A cache whose documents lie on one host, shown in the real main window as
// a load shows it: the preparing pass begins, its first selection is the one
// large domain, and the pass prepares it while the window answers. What the
// list finally shows is what a selection without the pass shows.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "app/main_window_win32.h"
#include "app/work_messages_win32.h"
#include "cache/preparation.h"
#include "desktop_input_lock_win32.h"
#include "dialog_driving_win32.h"
#include "resource.h"
#include "search/find_win32.h"
#include "real_input_win32.h"
#include "views_fixture_win32.h"

namespace {

// Carries the work messages to the test's main window, as the program's
// own listener does.
class WindowListener : public WorkListener {
 public:
  void sendWorkMessage(uint32_t message, uint32_t wParam, int32_t lParam) override {
    SendMessageA(window.load(), message, wParam, lParam);
  }
  void postWorkMessage(uint32_t message, uint32_t wParam, int32_t lParam) override {
    PostMessageA(window.load(), message, wParam, lParam);
  }
  std::atomic<HWND> window{nullptr};
};

// The pass's worker, started late: it first asks the main window a question
// from its own thread, as another program would, and notes whether the
// domain was still unprepared when the answer came; then it waits until the
// test lets it go (or 20 s) and runs the real pass.
struct HeldWorker {
  HANDLE release = nullptr;
  std::atomic<HWND> ask{nullptr};
  std::atomic<bool> answered{false};
  std::atomic<bool> unpreparedWhenAnswered{false};
  Domain* domain = nullptr;
  platform::ThreadBody body = nullptr;
  void* user = nullptr;
};
HeldWorker* heldWorker = nullptr;

uint32_t runHeldWorker(void*) {
  HeldWorker* held = heldWorker;
  DWORD_PTR answer = 0;
  held->answered = SendMessageTimeoutA(held->ask.load(), WM_NULL, 0, 0, SMTO_NORMAL, 20000, &answer) != 0;
  held->unpreparedWhenAnswered = preparationOf(*held->domain) != Preparation::Prepared;
  WaitForSingleObject(held->release, 20000);
  return held->body(held->user);
}

platform::Thread* startHeldWorker(platform::ThreadBody body, void* user) {
  heldWorker->body = body;
  heldWorker->user = user;
  return platform::startThread(runHeldWorker, nullptr);
}

struct ListRow {
  std::string url;
  std::string title;
  bool focused;
  bool operator==(const ListRow& other) const {
    return url == other.url && title == other.title && focused == other.focused;
  }
};

class FirstDomain : public ViewsTest {
 protected:
  const char* cacheName() const override { return "store_one_host"; }
  // As a load does: the pass begins (and selects the first domain) before
  // its worker runs.
  void showStore() override {
    held_.release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    held_.ask = window;
    held_.domain = store().cacheRoot.domain(0);
    heldWorker = &held_;
    listener_.window = window;
    store().notifyTarget = &listener_;
    setThreadStarter(startHeldWorker);
    startWork(&store(), WORK_PREPARE, store().cacheRoot.count(), prepareWorker);
    setThreadStarter(nullptr);
  }
  void TearDown() override {
    letGo();
    EXPECT_TRUE(pumpUntil(60000, [&] { return workerBusy(&store()) == 0; }));
    // What the worker posted last reaches the window before it goes.
    pumpUntil(0, [] { return true; });
    ViewsTest::TearDown();
    store().notifyTarget = nullptr;
    heldWorker = nullptr;
    if (held_.release) CloseHandle(held_.release);
  }
  void letGo() {
    if (held_.release) SetEvent(held_.release);
  }
  Domain* theDomain() { return store().cacheRoot.domain(0); }
  bool passEnded() { return workerBusy(&store()) == 0 && !IsWindowVisible(frame().progressBar); }
  std::vector<ListRow> rows() const {
    std::vector<ListRow> found;
    for (int i = 0; i < listCount(); ++i) {
      bool focused = (SendMessageA(list(), LVM_GETITEMSTATE, i, LVIS_FOCUSED) & LVIS_FOCUSED) != 0;
      found.push_back({listDocument(i)->name(), cellText(i, 0) + "|" + cellText(i, 1), focused});
    }
    return found;
  }
  // What selecting the domain shows once no pass runs.
  std::vector<ListRow> rowsOfAFreshSelection() {
    selectCacheRoot();
    selectDomain(theDomain()->name());
    return rows();
  }

  HeldWorker held_;
  WindowListener listener_;
};

TEST_F(FirstDomain, TheWindowAnswersWhileThePassPreparesTheSelectedDomainAndTheListFillsAsBefore) {
  ASSERT_EQ(store().cacheRoot.count(), 1);
  EXPECT_EQ(selectedText(), theDomain()->name());
  ASSERT_TRUE(pumpUntil(20000, [&] { return held_.answered.load(); }));
  EXPECT_TRUE(held_.unpreparedWhenAnswered) << "the selection prepared the domain before the window answered";
  EXPECT_EQ(listCount(), 0) << "the list waits for the pass";
  EXPECT_EQ(store().preparedFirst, theDomain()) << "the pass is asked to take it first";
  letGo();
  ASSERT_TRUE(pumpUntil(60000, [&] { return passEnded(); }));
  ASSERT_TRUE(isPrepared(store(), theDomain()));
  std::vector<ListRow> shown = rows();
  ASSERT_EQ(shown.size(), static_cast<size_t>(theDomain()->count()));
  EXPECT_TRUE(shown[0].focused);
  EXPECT_EQ(selectedText(), theDomain()->name());
  EXPECT_EQ(shown, rowsOfAFreshSelection()) << "the same rows, titles, order and focus";
}

TEST_F(FirstDomain, TheListFillsAtTheStepThatFindsTheDomainPrepared) {
  ASSERT_TRUE(pumpUntil(20000, [&] { return held_.answered.load(); }));
  EXPECT_EQ(listCount(), 0);
  // Prepared by another hand (as Find's walk would) before the pass gets to
  // it: the next step shows it, the pass's end is not needed.
  prepareDomain(&store(), theDomain());
  SendMessageA(window, WM_WORK_STEP, 0, 0);
  EXPECT_EQ(listCount(), theDomain()->count());
  EXPECT_TRUE(IsWindowVisible(frame().progressBar)) << "the pass still runs";
}

TEST_F(FirstDomain, AnotherSelectionByKeyWhileThePassPreparesTheDomainShowsWhatItSelects) {
  ASSERT_TRUE(pumpUntil(20000, [&] { return held_.answered.load(); }));
  // Up to the cache root, which lists every document as it stands, and
  // back down to the domain, which again waits for the pass.
  SetForegroundWindow(window);
  SetFocus(tree());
  ASSERT_EQ(pressKey(VK_UP), 2u);
  ASSERT_TRUE(pumpUntil(5000, [&] { return selectedText() != theDomain()->name(); }));
  EXPECT_EQ(listCount(), theDomain()->count());
  ASSERT_EQ(pressKey(VK_DOWN), 2u);
  ASSERT_TRUE(pumpUntil(5000, [&] { return selectedText() == theDomain()->name(); }));
  EXPECT_EQ(listCount(), 0);
  EXPECT_FALSE(isPrepared(store(), theDomain()));
  letGo();
  ASSERT_TRUE(pumpUntil(60000, [&] { return passEnded(); }));
  std::vector<ListRow> shown = rows();
  EXPECT_EQ(shown.size(), static_cast<size_t>(theDomain()->count()));
  EXPECT_EQ(shown, rowsOfAFreshSelection());
}

TEST_F(FirstDomain, AFindThatMatchesInTheDomainLeftToThePassShowsTheMatchInAFullList) {
  ASSERT_TRUE(pumpUntil(20000, [&] { return held_.answered.load(); }));
  ASSERT_EQ(listCount(), 0);
  // Every URL holds the host: the walk prepares the selected domain itself
  // and selects its first document.
  forgetFindText();
  recorder.driveDialogsWith([&](HWND dialog) {
    typeInto(GetDlgItem(dialog, IDC_FIND_TEXT), theDomain()->name());
    if (!isChecked(dialog, IDC_FIND_IN_URLS)) press(dialog, IDC_FIND_IN_URLS);
    press(dialog, IDOK);
  });
  command(IDM_FIND);
  forgetFindText();
  EXPECT_EQ(selectedText(), theDomain()->name());
  EXPECT_EQ(listCount(), theDomain()->count());
  int selected = static_cast<int>(SendMessageA(list(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  ASSERT_GE(selected, 0);
  EXPECT_EQ(GetFocus(), list());
  EXPECT_EQ(recorder.callsOf("messageBox").size(), 0u);
}

TEST_F(FirstDomain, ClosingTheWindowWhileThePassPreparesTheDomainIsSafe) {
  ASSERT_TRUE(pumpUntil(20000, [&] { return held_.answered.load(); }));
  PostMessageA(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(pumpUntil(5000, [&] { return !IsWindow(window); }));
  letGo();
  // The worker's steps and end go to no window; the pass still completes.
  ASSERT_TRUE(pumpUntil(60000, [&] { return workerBusy(&store()) == 0; }));
  EXPECT_TRUE(isPrepared(store(), theDomain()));
  MSG quit;
  PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

}  // namespace
