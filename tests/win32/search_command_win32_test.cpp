// Search Document Contents in the real main window: the dialog driven
// through its controls, the search on the program's worker, and the Search
// Results folder it fills.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings_registry_win32.h"
#include "app/store_links_win32.h"
#include "cache/document_store.h"
#include "dialog_driving_win32.h"
#include "main_window_fixture_win32.h"
#include "pane_reading_win32.h"
#include "resource.h"
#include "store_fixture.h"
#include "test_paths.h"
#include "views/domain_tree_win32.h"

namespace {

using Texts = std::vector<std::string>;

// The subkey holds one value per remembered search, named by a letter, and an MRUList value whose
// letters give their order, newest first.
const std::string kSearchHistoryKey = std::string(kProgramKey) + "\\SearchHistory";
// Mask of the three area choices. Comparing the masked flags with a single one proves that it is
// set and that the other two are clear.
constexpr uint32_t kAreaFlags =
    settings_flags::kSearchEntireCache | settings_flags::kSearchCurrentFolder | settings_flags::kSearchSelected;

// What a search for "net scape" finds, in the order of the store's results. The list view sorts by
// title, so the same documents stand there in another order.
const Texts kNetScape = {"http://links.org/notes.txt", "http://www.net.com/both.html", "http://www.net.com/order.html",
                         "http://www.net.com/upper.html"};

// Each test starts with the search_pages cache loaded and no work running. Searches go through the
// window's own command and dialog, so a test must call finishWork() before it looks at results.
class SearchCommand : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // A fatal failure in the base SetUp() only returns from that function, so without this check
    // the code below would run without a proper window.
    if (HasFatalFailure()) return;
    hiddenLists_ = joinPath(makeScratchFolder(), "ZEVO.INI");
    // The path is a member so that the pointer handed over stays valid for the whole test;
    // TearDown() withdraws it before the string is destroyed.
    setProgramHiddenListFile(hiddenLists_.c_str());
    // Must be set before the store is created and the cache loaded, so that the load takes the
    // test's pages.
    registry.setString(RegistryRoot::CurrentUser, kProgramKey, "Cache", fixturePath("search_pages").c_str());
    ASSERT_EQ(createProgramStore(), kSuccess);
    ASSERT_EQ(loadProgramCache(window), kSuccess);
    finishWork();
    SetFocus(frame().tree);
  }
  void TearDown() override {
    // The order matters: a search still running could add results after they are cleared, and the
    // window must exist while its work messages are handled.
    finishWork();
    // The program's store outlives the test: its results would be found by
    // the tests after it in the same process.
    clearSearchResults();
    setProgramHiddenListFile(nullptr);
    MainWindowTest::TearDown();
  }

  // Handles the work messages until no worker runs and the window has seen
  // the end of the work.
  void finishWork() {
    // Both conditions are needed: the worker can be gone while its last message still waits in
    // this thread's queue, and progressActive drops only once the window has handled the end.
    // After 500 rounds of 10 ms, about 5 seconds, the wait gives up silently and the test's own
    // expectations fail.
    for (int i = 0; i < 500 && (runningWorkKind() != 0 || frame().progressActive); ++i) {
      drainMessages();
      Sleep(10);
    }
    // Takes what was posted after the last round, or what is waiting when the loop did not run at
    // all.
    drainMessages();
  }

  // Searches through the dialog: types the text, picks the area's radio
  // button and presses Start; then lets the search finish.
  void searchWithDialog(const std::string& text, int area) {
    recorder.driveDialogsWith([&](HWND dialog) {
      typeInto(GetDlgItem(dialog, IDC_SEARCH_TEXT), text);
      press(dialog, area);
      press(dialog, IDOK);
    });
    // Returns once the dialog has closed, so the references the script captured are still valid
    // while it runs.
    command(IDM_SEARCH_CONTENTS);
    finishWork();
  }

  DocumentStore& store() { return *programStore(); }
  HWND tree() const { return frame().tree; }
  HWND list() const { return frame().list; }
  Texts childTexts(HTREEITEM parent) const { return treeChildTexts(tree(), parent); }
  HTREEITEM topLevelItem(const std::string& text) const { return treeChildNamed(tree(), TVI_ROOT, text); }
  // The root is the first top-level item, the cache's own, so a host of the same name under Search
  // Results is not found here.
  HTREEITEM domainItem(const std::string& host) const { return treeChildNamed(tree(), TreeView_GetRoot(tree()), host); }
  int listCount() const { return static_cast<int>(SendMessageA(list(), LVM_GETITEMCOUNT, 0, 0)); }
  Texts listUrls() const { return listItemUrls(list()); }
  void selectListItem(const std::string& url) {
    Texts urls = listUrls();
    for (size_t i = 0; i < urls.size(); ++i) {
      if (urls[i] != url) continue;
      LVITEMA change = {};
      // With only this bit in the mask the item's other states stay as they are, and items
      // selected earlier stay selected: two calls select two documents.
      change.stateMask = LVIS_SELECTED;
      change.state = LVIS_SELECTED;
      SendMessageA(list(), LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&change));
      return;
    }
    ADD_FAILURE() << url << " is not listed";
  }
  Texts results() { return documentUrls(store().searchResults); }
  // The recorded value includes the string's closing zero byte, which is taken off here: "ba" plus
  // a zero becomes "ba". A missing value reads as "<absent>".
  std::string storedHistory(const char* name) const {
    std::string value = registry.value(RegistryRoot::CurrentUser, kSearchHistoryKey.c_str(), name);
    if (!value.empty() && value.back() == 0) value.pop_back();
    return value;
  }

  std::string hiddenLists_;
};

TEST_F(SearchCommand, FindAndSearchDocumentContentsOpenCentredAsTheOtherDialogs) {
  // The main window lies at the screen's top-left corner; a dialog placed
  // by its owner alone would cover its menu and toolbar.
  auto centreOf = [&](int commandId) {
    // Stays at -1 when no dialog comes up, which the check on the first dialog catches.
    POINT centre = {-1, -1};
    recorder.driveDialogsWith([&](HWND dialog) {
      RECT bounds;
      GetWindowRect(dialog, &bounds);
      centre = {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
      press(dialog, IDCANCEL);
    });
    command(commandId);
    return centre;
  };
  POINT about = centreOf(IDM_INFO);
  ASSERT_NE(about.x, -1);
  for (int commandId : {IDM_FIND, IDM_SEARCH_CONTENTS}) {
    SCOPED_TRACE(commandId);
    POINT centre = centreOf(commandId);
    // The dialogs differ in size, and halving odd widths and heights rounds, so the centres may
    // lie a pixel or two apart.
    EXPECT_NEAR(centre.x, about.x, 2);
    EXPECT_NEAR(centre.y, about.y, 2);
  }
}

TEST_F(SearchCommand, TheDialogStartsASearchWhoseResultsFillTheSearchResultsFolder) {
  recorder.driveDialogsWith([](HWND dialog) {
    EXPECT_EQ(windowText(dialog), "Search Document Contents");
    EXPECT_TRUE(isChecked(dialog, IDC_SEARCH_ENTIRE_CACHE));
    EXPECT_FALSE(isEnabled(dialog, IDC_SEARCH_SELECTED)) << "nothing is selected in the list";
    typeInto(GetDlgItem(dialog, IDC_SEARCH_TEXT), "  net   scape ");
    press(dialog, IDOK);
  });
  command(IDM_SEARCH_CONTENTS);
  std::vector<RecordedCall> dialogs = recorder.callsOf("dialogBox");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].data, static_cast<ULONG_PTR>(IDD_SEARCH_CONTENTS));
  EXPECT_EQ(dialogs[0].style, static_cast<UINT>(IDOK));
  // History and area are checked before finishWork(): they are stored as the dialog is accepted,
  // whatever the search finds.
  EXPECT_EQ(storedHistory("MRUList"), "a");
  EXPECT_EQ(storedHistory("a"), "net scape") << "the folded text is kept";
  EXPECT_EQ(programSettings().optionFlags & kAreaFlags, settings_flags::kSearchEntireCache);
  finishWork();

  EXPECT_EQ(childTexts(TVI_ROOT), (Texts{"Netscape Cache", "Search Results"}));
  HTREEITEM resultsItem = topLevelItem("Search Results");
  EXPECT_EQ(childTexts(resultsItem), (Texts{"links.org", "www.net.com"}));
  EXPECT_EQ(results(), kNetScape);
  // Listed by title, as every folder is.
  TreeView_SelectItem(tree(), resultsItem);
  EXPECT_EQ(listUrls(), (Texts{"http://www.net.com/both.html", "http://links.org/notes.txt",
                               "http://www.net.com/order.html", "http://www.net.com/upper.html"}));
  EXPECT_TRUE(recorder.callsOf("messageBox").empty());

  command(IDM_CLEAR_SEARCH_RESULTS);
  EXPECT_EQ(childTexts(TVI_ROOT), Texts{"Netscape Cache"});
  EXPECT_TRUE(results().empty());
}

TEST_F(SearchCommand, TheCurrentFolderOnTheResultsNarrowsThem) {
  searchWithDialog("news", IDC_SEARCH_ENTIRE_CACHE);
  EXPECT_EQ(results(), (Texts{"http://links.org/hidden.html", "http://links.org/index.html",
                              "http://links.org/notes.txt", "http://links.org/nul.html"}));
  TreeView_SelectItem(tree(), topLevelItem("Search Results"));
  ASSERT_EQ(listCount(), 4);
  recorder.driveDialogsWith([](HWND dialog) {
    typeInto(GetDlgItem(dialog, IDC_SEARCH_TEXT), "scape");
    press(dialog, IDC_SEARCH_CURRENT_FOLDER);
    press(dialog, IDOK);
  });
  command(IDM_SEARCH_CONTENTS);
  // The list lets go of the old results at once; the folder stays.
  EXPECT_EQ(listCount(), 0);
  EXPECT_NE(topLevelItem("Search Results"), nullptr);
  finishWork();
  EXPECT_EQ(results(), Texts{"http://links.org/notes.txt"});
  EXPECT_EQ(listUrls(), Texts{"http://links.org/notes.txt"}) << "the list shows the new results at the end";
  EXPECT_EQ(programSettings().optionFlags & kAreaFlags, settings_flags::kSearchCurrentFolder);
  // "news" was stored as a and "scape" as b; the later search comes first.
  EXPECT_EQ(storedHistory("MRUList"), "ba");
}

TEST_F(SearchCommand, SelectedDocumentsAreTheOnlyCandidates) {
  // The folder comes first, since choosing it fills the list the selection is made in.
  TreeView_SelectItem(tree(), domainItem("www.net.com"));
  selectListItem("http://www.net.com/both.html");
  selectListItem("http://www.net.com/one.html");
  recorder.driveDialogsWith([](HWND dialog) {
    EXPECT_TRUE(isEnabled(dialog, IDC_SEARCH_SELECTED));
    typeInto(GetDlgItem(dialog, IDC_SEARCH_TEXT), "NET");
    press(dialog, IDC_SEARCH_SELECTED);
    press(dialog, IDOK);
  });
  command(IDM_SEARCH_CONTENTS);
  finishWork();
  // order.html and upper.html hold the word too, but were not selected.
  EXPECT_EQ(results(), (Texts{"http://www.net.com/both.html", "http://www.net.com/one.html"}));
  EXPECT_EQ(programSettings().optionFlags & kAreaFlags, settings_flags::kSearchSelected);
}

TEST_F(SearchCommand, AStoredChoiceOfSelectedDocumentsGivesWayWithoutASelection) {
  Settings& settings = programSettings();
  settings.optionFlags = (settings.optionFlags & ~kAreaFlags) | settings_flags::kSearchSelected;
  // A copy, because settings refers to the live object and would show any change on both sides of
  // the comparison.
  uint32_t flags = settings.optionFlags;
  recorder.driveDialogsWith([](HWND dialog) {
    EXPECT_FALSE(isEnabled(dialog, IDC_SEARCH_SELECTED));
    EXPECT_FALSE(isChecked(dialog, IDC_SEARCH_SELECTED));
    EXPECT_TRUE(isChecked(dialog, IDC_SEARCH_ENTIRE_CACHE));
    typeInto(GetDlgItem(dialog, IDC_SEARCH_TEXT), "net");
    press(dialog, IDCANCEL);
  });
  command(IDM_SEARCH_CONTENTS);
  // Proves that the dialog came up; otherwise the expectations inside the script would have passed
  // by never running.
  ASSERT_EQ(recorder.callsOf("dialogBox").size(), 1u);
  EXPECT_EQ(settings.optionFlags, flags) << "a cancelled dialog changes nothing";
  EXPECT_EQ(storedHistory("MRUList"), "<absent>");
  EXPECT_FALSE(frame().progressActive) << "no search started";
}

// Blanks fold to no words, so Start does not close the dialog. The driver then finds it still
// open, records "left open" and cancels it, hence the IDCANCEL result.
TEST_F(SearchCommand, StartWithoutWordsKeepsTheDialogOpen) {
  recorder.driveDialogsWith([](HWND dialog) {
    typeInto(GetDlgItem(dialog, IDC_SEARCH_TEXT), "   ");
    press(dialog, IDOK);
  });
  command(IDM_SEARCH_CONTENTS);
  std::vector<RecordedCall> dialogs = recorder.callsOf("dialogBox");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].text, "left open");
  EXPECT_EQ(dialogs[0].style, static_cast<UINT>(IDCANCEL));
  EXPECT_EQ(storedHistory("MRUList"), "<absent>");
  EXPECT_FALSE(frame().progressActive) << "no search started";
}

TEST_F(SearchCommand, ASearchThatFindsNothingLeavesNoFolderAndSaysSoOnlyAtTheWindow) {
  HWND other = CreateWindowExA(0, "STATIC", "elsewhere", WS_POPUP | WS_VISIBLE, 700, 0, 100, 50, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  for (bool atTheWindow : {true, false}) {
    SCOPED_TRACE(atTheWindow ? "at the window" : "elsewhere");
    // The recorder keeps the boxes of the earlier pass, so the second pass starts from 1 and must
    // still count 1.
    size_t before = recorder.callsOf("messageBox").size();
    recorder.driveDialogsWith([](HWND dialog) {
      typeInto(GetDlgItem(dialog, IDC_SEARCH_TEXT), "nowhere");
      press(dialog, IDOK);
    });
    // searchWithDialog() would not do here: the foreground window has to change after the dialog
    // closes and before the end of the search is handled.
    command(IDM_SEARCH_CONTENTS);
    // The user turns to another window while the search runs.
    SetForegroundWindow(atTheWindow ? window : other);
    ASSERT_EQ(GetForegroundWindow(), atTheWindow ? window : other);
    finishWork();
    EXPECT_EQ(childTexts(TVI_ROOT), Texts{"Netscape Cache"});
    std::vector<RecordedCall> boxes = recorder.callsOf("messageBox");
    ASSERT_EQ(boxes.size(), before + (atTheWindow ? 1 : 0));
    if (!atTheWindow) continue;
    EXPECT_EQ(boxes.back().text, "No matching documents found!");
    EXPECT_EQ(boxes.back().style, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(boxes.back().window, window);
  }
  DestroyWindow(other);
}

}  // namespace
