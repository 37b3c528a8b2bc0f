/*
 * Drags documents out of the real list with synthesized mouse input and checks what a drop target
 * window beside the main window receives. A drag runs a modal loop that keeps control until it
 * ends, so each test hands over the later moves, key strokes and the release beforehand, and a
 * thread timer plays them from inside that loop. The target counts enters, leaves and drops and
 * collects the files, which the tests read once the steps have run.
 */
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actions/ole_session_win32.h"
#include "cache/store_lock.h"
#include "extract/file_helpers.h"
#include "real_input_win32.h"
#include "test_drop_target_win32.h"
#include "transfer_views_fixture_win32.h"

namespace {

using Texts = std::vector<std::string>;

// Steps run one per tick of a thread timer, so that they also run inside
// the modal loops of a drag.
class TimedSteps {
 public:
  // A timer without a window passes its callback no user data, so tick finds the object through
  // current_. Hence one instance at a time.
  explicit TimedSteps(std::vector<std::function<void()>> steps) : steps_(std::move(steps)) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 60, tick);
  }
  ~TimedSteps() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  // True as soon as the last step has been started; what its input causes may still be on its way,
  // so dragFrom pumps on for 200 ms.
  bool done() const { return next_ >= steps_.size(); }

 private:
  static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
    // The index advances before the step runs, so a tick that arrives while the step dispatches
    // messages takes the next step instead of repeating this one.
    if (current_ && !current_->done()) current_->steps_[current_->next_++]();
  }
  static TimedSteps* current_;
  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
  UINT_PTR timer_;
};

TimedSteps* TimedSteps::current_ = nullptr;

// A drop target window of the test's own beside the main window.
class DocumentDrag : public TransferViewsTest {
 protected:
  void SetUp() override {
    TransferViewsTest::SetUp();
    if (HasFatalFailure()) return;
    RECT bounds = {700, 100, 900, 300};
    ASSERT_NE(target.createWindow(bounds), nullptr);
    dropPoint = {800, 200};
  }
  // The middle of an item's label, on the screen.
  POINT itemPoint(const std::string& url) const {
    RECT label = {};
    // The message reads the wanted part from the left member, then overwrites the rectangle with
    // client coordinates.
    label.left = LVIR_LABEL;
    SendMessageA(list(), LVM_GETITEMRECT, indexOfUrl(url), reinterpret_cast<LPARAM>(&label));
    POINT at = {(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    ClientToScreen(list(), &at);
    return at;
  }

  // Presses the button on the item and moves away, which the list takes
  // for the start of a drag; the steps then go on inside the drag.
  void dragFrom(const std::string& url, bool right, std::vector<std::function<void()>> steps) {
    POINT start = itemPoint(url);
    SetCursorPos(start.x, start.y);
    // A condition that never holds makes this a fixed wait that still dispatches messages.
    pumpUntil(50, [] { return false; });
    TimedSteps timed(std::move(steps));
    sendMouse(start, right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
    // Twelve pixels each way is beyond the system's default drag distance of 4.
    sendMouse({start.x + 12, start.y + 12}, 0);
    EXPECT_TRUE(pumpUntil(10000, [&] { return timed.done(); }));
    pumpUntil(200, [] { return false; });
  }
  std::function<void()> moveTo(POINT at) {
    return [at] { sendMouse(at, 0); };
  }
  std::function<void()> release(bool right) {
    return [this, right] { sendMouse(dropPoint, right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP); };
  }

  // Declared before target, which is constructed from it.
  std::string folder = makeScratchFolder("arrivals");
  TestDropTarget target{folder};
  POINT dropPoint;
};

// The file names differ only in case, so in one Windows folder they would be the same file.
const Texts kAlikePages = {"http://www.alpha.com/docs/page.htm", "http://www.beta.com/PAGE.HTM",
                           "http://www.gamma.com/Page.htm"};

TEST_F(DocumentDrag, DraggedDocumentsArriveUnderTheirReadableNames) {
  for (bool right : {false, true}) {
    SCOPED_TRACE(right ? "right button" : "left button");
    int dropsBefore = target.drops;
    selectOnly({kAlikePages[0], kAlikePages[1], kAlikePages[2], "http://www.alpha.com/"});
    dragFrom(kAlikePages[1], right, {moveTo({dropPoint.x - 5, dropPoint.y}), moveTo(dropPoint), release(right)});
    ASSERT_EQ(target.drops, dropsBefore + 1);
    DWORD button = right ? MK_RBUTTON : MK_LBUTTON;
    EXPECT_EQ(target.enterKeyState & (MK_LBUTTON | MK_RBUTTON), button);
    // The release is what causes the drop, so the button no longer counts as down.
    EXPECT_EQ(target.dropKeyState & (MK_LBUTTON | MK_RBUTTON), 0u);
    EXPECT_EQ(target.enterEffect, static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_TRUE(target.copyFailures.empty());
    // By URL: the home page comes first, named by its title.
    EXPECT_EQ(target.received.nameMap, (Texts{"Alpha Home.htm", "page.htm", "PAGE (1).HTM", "Page (2).htm"}));
    // Capitals sort before small letters here, which puts page.htm last.
    EXPECT_EQ(target.arrivedNames(), (Texts{"Alpha Home.htm", "PAGE (1).HTM", "Page (2).htm", "page.htm"}));
    EXPECT_EQ(target.arrivedText("page.htm"), "alpha page");
    EXPECT_EQ(target.arrivedText("PAGE (1).HTM"), "beta page");
    EXPECT_EQ(target.arrivedText("Page (2).htm"), "gamma page");
    // Empties the folder for the second round, which expects the same names again.
    for (const std::string& name : target.arrivedNames()) DeleteFileA(joinPath(folder, name).c_str());
  }
  // The documents stay where they were.
  EXPECT_NE(cacheDocument(kAlikePages[0].c_str()), nullptr);
  EXPECT_TRUE(isFile(joinPath(fixturePath("transfer"), "M0000001.HTM").c_str()));
}

TEST_F(DocumentDrag, EscapeCancelsTheDragAndNothingArrives) {
  selectOnly({kAlikePages[0]});
  dragFrom(kAlikePages[0], false,
           {moveTo({dropPoint.x - 5, dropPoint.y}), moveTo(dropPoint), [] { sendKey(VK_ESCAPE, false); },
            [] { sendKey(VK_ESCAPE, true); }, release(false)});
  EXPECT_EQ(target.dragEnters, 1);
  EXPECT_EQ(target.dragLeaves, 1);
  EXPECT_EQ(target.drops, 0);
  EXPECT_TRUE(target.arrivedNames().empty());
}

// Even a drag that carried nothing would enter the target; zero enters shows that none began.
TEST_F(DocumentDrag, ASelectionOfDeletedDocumentsStartsNoDrag) {
  changeFlagsLocked(cacheDocument(kAlikePages[0].c_str()), item_flags::kDeleted, 0);
  selectOnly({kAlikePages[0]});
  dragFrom(kAlikePages[0], false, {moveTo(dropPoint), release(false)});
  EXPECT_EQ(target.dragEnters, 0);
  EXPECT_EQ(target.drops, 0);
}

}  // namespace
