/*
 * Checks that commands which clash with a background worker are greyed or do nothing while it
 * runs, and work again once it is done. SetUp loads a cache through a thread starter that stops
 * the worker at an event, so a test begins with the preparation started but standing still.
 * letTheWorkerFinish opens the event and handles messages until the work and its progress display
 * have ended. The event and the held thread body are shared by the whole file, so workers are held
 * one at a time.
 */
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "app/store_links_win32.h"
#include "cache/document_store.h"
#include "cache/preparation.h"
#include "dialog_driving_win32.h"
#include "main_window_fixture_win32.h"
#include "platform/platform.h"
#include "resource.h"
#include "test_paths.h"

namespace {

// The preparing worker is held at its start until the test lets it go, so
// that the commands meet a running worker.
HANDLE workerGate = nullptr;
// There is one slot, filled before the thread starts and read once the gate opens. Holding a
// second worker before the first has passed the gate would make both run the second body.
platform::ThreadBody heldBody = nullptr;

// Runs on the worker's thread and waits without a time limit, so a held worker ends only if the
// event is set.
uint32_t waitAtTheGate(void* user) {
  WaitForSingleObject(workerGate, INFINITE);
  return heldBody(user);
}

platform::Thread* startHeldWorker(platform::ThreadBody body, void* user) {
  heldBody = body;
  return platform::startThread(waitAtTheGate, user);
}

class BusyCommands : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    hiddenLists = joinPath(makeScratchFolder(), "ZEVO.INI");
    setProgramHiddenListFile(hiddenLists.c_str());
    registry.setString(RegistryRoot::CurrentUser, kProgramKey, "Cache", fixturePath("sample").c_str());
    ASSERT_EQ(createProgramStore(), kSuccess);
    // A manual-reset event that starts closed. Once set it stays open, and later workers pass
    // straight through until a test calls ResetEvent.
    workerGate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    setThreadStarter(startHeldWorker);
    ASSERT_EQ(loadProgramCache(window), kSuccess);
    setThreadStarter(nullptr);
  }

  void TearDown() override {
    // Needed even when an assertion ended the test early: the worker has to be past its wait
    // before the event is closed.
    letTheWorkerFinish();
    // The program's store outlives the test: its results would be found by
    // the tests after it in the same process.
    clearSearchResults();
    CloseHandle(workerGate);
    setProgramHiddenListFile(nullptr);
    MainWindowTest::TearDown();
  }

  // The messages have to be handled here, because the window that shows the worker's progress
  // belongs to this thread. It gives up after 500 rounds of 10 ms, about five seconds, without
  // reporting a failure, so the tests check the state themselves.
  void letTheWorkerFinish() {
    SetEvent(workerGate);
    for (int i = 0; i < 500 && (runningWorkKind() != 0 || frame().progressActive); ++i) {
      drainMessages();
      Sleep(10);
    }
  }

  // Windows sends WM_INITMENU before a menu opens, and the program sets the greying then. Reading
  // the state without it could give an older answer.
  bool isGrayed(int command) {
    HMENU bar = GetMenu(window);
    SendMessageA(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    return (GetMenuState(bar, command, MF_BYCOMMAND) & MF_GRAYED) != 0;
  }

  LRESULT toolbarState(int command) { return SendMessageA(frame().toolbar, TB_GETSTATE, command, 0); }

  // A list item that a refresh would delete before it reloads.
  void addMarkerItem() {
    LVITEMA item = {};
    // LVIF_PARAM is left out, so the item's lParam stays 0, which is what hasMarkerItem looks for.
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<char*>("marker");
    SendMessageA(frame().list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  int listItemCount() { return static_cast<int>(SendMessageA(frame().list, LVM_GETITEMCOUNT, 0, 0)); }
  // The marker is the one item without a document.
  bool hasMarkerItem() {
    for (int i = 0; i < listItemCount(); ++i) {
      LVITEMA item = {};
      item.mask = LVIF_PARAM;
      item.iItem = i;
      SendMessageA(frame().list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
      if (item.lParam == 0) return true;
    }
    return false;
  }

  std::string hiddenLists;
};

const int kWorkerConflicts[] = {IDM_REFRESH, IDM_SEARCH_CONTENTS, IDM_CLEAR_SEARCH_RESULTS, IDM_PREFERENCES};

TEST_F(BusyCommands, WhileDocumentsArePreparedTheConflictingCommandsAreGreyed) {
  ASSERT_EQ(runningWorkKind(), WORK_PREPARE);
  EXPECT_TRUE(frame().progressActive);
  for (int command : kWorkerConflicts) {
    EXPECT_TRUE(isGrayed(command)) << command;
  }
  // The toolbar follows when the commands are next recomputed (the worker's
  // first message, here the focus).
  SetFocus(frame().list);
  // The 0 stands for a button that is there but disabled; TB_GETSTATE gives -1 when the toolbar
  // has no such button.
  EXPECT_EQ(toolbarState(IDM_REFRESH), 0);
  EXPECT_EQ(toolbarState(IDM_SEARCH_CONTENTS), 0);

  letTheWorkerFinish();
  EXPECT_FALSE(frame().progressActive);
  for (int command : kWorkerConflicts) {
    EXPECT_FALSE(isGrayed(command)) << command;
  }
  // The views are refreshed at the end of the work, and the commands with
  // them.
  EXPECT_EQ(toolbarState(IDM_REFRESH), TBSTATE_ENABLED);
}

TEST_F(BusyCommands, RefreshIsRefusedWhileTheWorkerRunsAndReloadsAfterwards) {
  addMarkerItem();
  int listed = listItemCount();
  command(IDM_REFRESH);
  EXPECT_EQ(listItemCount(), listed);
  EXPECT_TRUE(hasMarkerItem());
  EXPECT_TRUE(recorder.calls().empty());

  letTheWorkerFinish();
  command(IDM_REFRESH);
  EXPECT_FALSE(hasMarkerItem()) << "the reload empties the list before the views fill it again";
  EXPECT_TRUE(recorder.calls().empty());
  // The reload starts work of its own, which passes the open gate and must end before the check.
  letTheWorkerFinish();
  EXPECT_EQ(runningWorkKind(), 0);
}

TEST_F(BusyCommands, PropertiesSaveAsAndDeleteDoNothingWhileDocumentsArePrepared) {
  HWND tree = frame().tree;
  TreeView_SelectItem(tree, TreeView_GetChild(tree, TreeView_GetRoot(tree)));
  ASSERT_GT(listItemCount(), 0);
  // A selected document and the focus in the list give the commands something to act on, so the
  // running worker is the only reason left for them to do nothing.
  LVITEMA select = {};
  select.stateMask = LVIS_SELECTED;
  select.state = LVIS_SELECTED;
  SendMessageA(frame().list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&select));
  SetFocus(frame().list);
  recorder.answerFileOperationsWith(0);
  for (int refused : {IDM_PROPERTIES, IDM_SAVE_AS, IDM_DELETE}) command(refused);
  EXPECT_TRUE(recorder.calls().empty());

  letTheWorkerFinish();
  SetFocus(frame().list);
  command(IDM_PROPERTIES);
  command(IDM_DELETE);
  EXPECT_EQ(recorder.callsOf("propertySheet").size(), 1u);
  EXPECT_EQ(recorder.callsOf("fileOperation").size(), 1u);
}

TEST_F(BusyCommands, ASearchIsRefusedWhileAnotherWorkRunsAndRefusesTheOthers) {
  recorder.driveDialogsWith([](HWND dialog) {
    typeInto(GetDlgItem(dialog, IDC_SEARCH_TEXT), "quorv");
    press(dialog, IDOK);
  });
  command(IDM_SEARCH_CONTENTS);
  EXPECT_TRUE(recorder.callsOf("dialogBox").empty()) << "refused while documents are prepared";
  letTheWorkerFinish();

  // A search held at its start refuses a second search and a refresh.
  ResetEvent(workerGate);
  setThreadStarter(startHeldWorker);
  command(IDM_SEARCH_CONTENTS);
  setThreadStarter(nullptr);
  ASSERT_EQ(recorder.callsOf("dialogBox").size(), 1u);
  ASSERT_EQ(runningWorkKind(), WORK_SEARCH);
  EXPECT_TRUE(isGrayed(IDM_SEARCH_CONTENTS));
  addMarkerItem();
  command(IDM_SEARCH_CONTENTS);
  command(IDM_REFRESH);
  command(IDM_CLEAR_SEARCH_RESULTS);
  // The count is still the one from the first search, so the second command was refused before it
  // showed its dialog.
  EXPECT_EQ(recorder.callsOf("dialogBox").size(), 1u);
  EXPECT_TRUE(hasMarkerItem());
  letTheWorkerFinish();
  EXPECT_GT(programStore()->searchResults.countNested(), 0);
}

}  // namespace
