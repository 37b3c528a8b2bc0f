// Find's walk over many domains that are not prepared yet, in the real main
// window: what it finds, and that it answers messages as it goes while what
// arrives meanwhile (Escape, the window's end, another Find, a Refresh, the
// end of the background work) leaves it sound.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "app/work_messages_win32.h"
#include "cache/document.h"
#include "cache/preparation.h"
#include "dialog_driving_win32.h"
#include "real_input_win32.h"
#include "resource.h"
#include "search/find_pause_win32.h"
#include "search/find_win32.h"
#include "test_window_class_win32.h"
#include "views_fixture_win32.h"

namespace {

constexpr UINT kDuringWalk = WM_APP + 1;
constexpr UINT kDuringWalkAgain = WM_APP + 2;

// A hidden window of the test whose messages run the given code once the
// walk runs: posted as Find Next is pressed, they show what the walk
// answers before it ends. Handled by the dialog's own loop before the walk
// began, a message is posted again.
std::function<void(UINT)> duringWalk;
bool walkReturned = false;
LRESULT CALLBACK helperProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if ((message == kDuringWalk || message == kDuringWalkAgain) && duringWalk) {
    if (!findWalkRunning() && !walkReturned) {
      PostMessageA(window, message, wParam, lParam);
    } else {
      duringWalk(message);
    }
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// The thread that stands in for the worker preparing a domain: it holds the
// domain as being prepared until it is let go, then prepares it. It lets go
// by itself after 20 s, so that a walk that never answers still ends.
class HeldDomain {
 public:
  HeldDomain(DocumentStore* store, Domain* domain) : store_(store), domain_(domain) {
    setPreparation(domain, Preparation::Preparing);
    release_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, run, this, 0, nullptr);
  }
  ~HeldDomain() {
    letGo();
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    CloseHandle(release_);
  }
  // First asks the main window a question from this thread, as another
  // program would, when `window` is given.
  void askFirst(HWND window) { ask_ = window; }
  void letGo() { SetEvent(release_); }
  bool answered() const { return answered_; }

 private:
  static DWORD WINAPI run(void* user) {
    HeldDomain* held = static_cast<HeldDomain*>(user);
    WaitForSingleObject(held->release_, 20000);
    if (HWND window = held->ask_.load()) {
      DWORD_PTR answer = 0;
      held->answered_ = SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &answer) != 0;
    }
    for (int32_t i = 0; i < held->domain_->count(); ++i) prepareDocument(*held->store_, held->domain_->document(i));
    setPreparation(held->domain_, Preparation::Prepared);
    return 0;
  }

  DocumentStore* store_;
  Domain* domain_;
  HANDLE release_;
  HANDLE thread_;
  std::atomic<HWND> ask_{nullptr};
  std::atomic<bool> answered_{false};
};

class FindWalk : public ViewsTest {
 protected:
  const char* cacheName() const override { return "find_many_hosts"; }
  void SetUp() override {
    forgetFindText();
    ViewsTest::SetUp();
    if (HasFatalFailure()) return;
    helper_ = CreateWindowA(helperClass_.name(), "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleA(nullptr),
                            nullptr);
    ASSERT_NE(helper_, nullptr);
    startAtFirstDomain();
  }
  void TearDown() override {
    duringWalk = nullptr;
    walkReturned = false;
    setFindSlice(former_);
    if (helper_) DestroyWindow(helper_);
    ViewsTest::TearDown();
    forgetFindText();
  }
  void startAtFirstDomain() {
    TreeView_SelectItem(tree(), TreeView_GetChild(tree(), rootItem()));
    SetFocus(tree());
  }
  // Finds "needle" in titles alone through the dialog; with `postDuringWalk`
  // the helper's message is posted as Find Next is pressed.
  void findNeedle(bool postDuringWalk = false) {
    recorder.driveDialogsWith([=](HWND dialog) {
      typeInto(GetDlgItem(dialog, IDC_FIND_TEXT), "needle");
      for (int box : {IDC_FIND_IN_DOMAINS, IDC_FIND_IN_URLS}) {
        if (isChecked(dialog, box)) press(dialog, box);
      }
      if (!isChecked(dialog, IDC_FIND_IN_TITLES)) press(dialog, IDC_FIND_IN_TITLES);
      if (postDuringWalk) post(kDuringWalk);
      press(dialog, IDOK);
    });
    walkReturned = false;
    command(IDM_FIND);
    walkReturned = true;
  }
  void post(UINT message) { PostMessageA(helper_, message, 0, 0); }
  std::string selectedDocument() const {
    int first = static_cast<int>(SendMessageA(list(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    return first >= 0 && GetFocus() == list() ? listDocument(first)->name() : std::string("(none)");
  }
  size_t messageBoxCount() const { return recorder.callsOf("messageBox").size(); }
  Domain* needleDomain() { return cacheDomain("needle.quorv.com"); }

  TestWindowClass helperClass_{"FindWalkHelper", helperProcedure};
  HWND helper_ = nullptr;
  DWORD former_ = setFindSlice(30);
};

TEST_F(FindWalk, TheSameTitlesAreFoundInTheSameOrderWhetherTheWalkPausesOftenOrSeldom) {
  // The first round meets every domain unprepared and pauses at every
  // chance; the second meets them prepared, with the program's slices.
  ASSERT_FALSE(isPrepared(store(), needleDomain()));
  for (DWORD slice : {0u, 30u}) {
    SCOPED_TRACE(slice);
    setFindSlice(slice);
    forgetFindText();
    const size_t boxes = messageBoxCount();
    startAtFirstDomain();
    findNeedle();
    EXPECT_EQ(selectedText(), "needle.quorv.com");
    EXPECT_EQ(selectedDocument(), "http://needle.quorv.com/one.html") << "\"A needle page\" sorts first";
    command(IDM_FIND_NEXT);
    EXPECT_EQ(selectedDocument(), "http://needle.quorv.com/two.html");
    command(IDM_FIND_NEXT);
    EXPECT_EQ(selectedText(), "zz.quorv.com");
    EXPECT_EQ(selectedDocument(), "http://zz.quorv.com/z.html");
    EXPECT_EQ(messageBoxCount(), boxes);
    command(IDM_FIND_NEXT);
    ASSERT_EQ(messageBoxCount(), boxes + 1);
    EXPECT_EQ(recorder.callsOf("messageBox").back().text, "Finished searching through the Cache.");
    EXPECT_FALSE(findWalkRunning());
  }
  // Every domain it went through was prepared as selecting it would.
  for (int32_t i = 0; i < store().cacheRoot.count(); ++i) {
    EXPECT_TRUE(isPrepared(store(), store().cacheRoot.domain(i))) << store().cacheRoot.domain(i)->name();
  }
}

TEST_F(FindWalk, TheWindowAnswersWhileTheWalkWaitsForADomainAnotherThreadPrepares) {
  HeldDomain held(&store(), needleDomain());
  held.askFirst(window);
  bool handledDuringWalk = false;
  duringWalk = [&](UINT) {
    handledDuringWalk = findWalkRunning();
    held.letGo();
  };
  findNeedle(true);
  EXPECT_TRUE(handledDuringWalk) << "a message posted before the walk is handled before it ends";
  EXPECT_TRUE(held.answered()) << "another thread's question was answered while the walk waited";
  EXPECT_EQ(selectedDocument(), "http://needle.quorv.com/one.html");
  EXPECT_EQ(messageBoxCount(), 0u);
}

TEST_F(FindWalk, EscapeStopsTheWalkWithNothingSelectedAndNoMessage) {
  HeldDomain held(&store(), needleDomain());
  HTREEITEM start = TreeView_GetSelection(tree());
  duringWalk = [&](UINT) { EXPECT_EQ(pressKey(VK_ESCAPE), 2u); };
  findNeedle(true);
  EXPECT_EQ(TreeView_GetSelection(tree()), start);
  EXPECT_EQ(GetFocus(), tree());
  EXPECT_EQ(messageBoxCount(), 0u);
  EXPECT_FALSE(findWalkRunning());
  held.letGo();
  // Find Next starts again from the same place and finds what Find would.
  duringWalk = nullptr;
  command(IDM_FIND_NEXT);
  EXPECT_EQ(selectedDocument(), "http://needle.quorv.com/one.html");
}

TEST_F(FindWalk, ClosingTheWindowDuringTheWalkEndsItWithoutAMessage) {
  HeldDomain held(&store(), needleDomain());
  duringWalk = [&](UINT) { PostMessageA(window, WM_CLOSE, 0, 0); };
  findNeedle(true);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(messageBoxCount(), 0u);
  EXPECT_FALSE(findWalkRunning());
  MSG quit;
  EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "the program's end is passed on";
}

TEST_F(FindWalk, AFindIsRefusedAndACommandOrTheWorkersEndWaitsUntilTheWalkEnds) {
  HeldDomain held(&store(), needleDomain());
  bool queuedDuringWalk = false;
  duringWalk = [&](UINT message) {
    if (message == kDuringWalk) {
      // Sent, a Find comes in at once and is refused; posted, a Refresh and
      // the end of the preparing work wait.
      command(IDM_FIND);
      PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDM_REFRESH, 0), 0);
      PostMessageA(window, WM_WORK_END, WORK_PREPARE, 0);
      post(kDuringWalkAgain);
      return;
    }
    MSG waiting;
    queuedDuringWalk = findWalkRunning() && PeekMessageA(&waiting, window, WM_COMMAND, WM_COMMAND, PM_NOREMOVE) &&
                       PeekMessageA(&waiting, window, WM_WORK_END, WM_WORK_END, PM_NOREMOVE);
    held.letGo();
  };
  findNeedle(true);
  EXPECT_TRUE(queuedDuringWalk);
  EXPECT_EQ(recorder.callsOf("dialogBox").size(), 1u) << "the Find of the walk's own dialog alone";
  EXPECT_EQ(selectedDocument(), "http://needle.quorv.com/one.html");
  // The walk is over: the end of the work is handled; the Refresh is taken
  // away unhandled, as the test's store has no worker to reload with.
  MSG refresh;
  EXPECT_TRUE(PeekMessageA(&refresh, window, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(refresh.wParam), IDM_REFRESH);
  drainMessages();
  MSG end;
  EXPECT_FALSE(PeekMessageA(&end, window, WM_WORK_END, WM_WORK_END, PM_NOREMOVE));
}

}  // namespace
