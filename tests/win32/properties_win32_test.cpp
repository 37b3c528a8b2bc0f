#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialog_driver_win32.h"
#include "format/formatting.h"
#include "item_commands_fixture_win32.h"
#include "real_input_win32.h"

namespace {

constexpr const char* kHome = "http://www.quorv.example/";
constexpr const char* kProducts = "http://www.quorv.example/products.html";
constexpr const char* kLogo = "http://www.quorv.example/logo.gif";

// What the page shows, control by control.
struct PageFields {
  // The order matters: fieldsOf, expectedFields and the written-out cases all fill these strings
  // by position.
  std::string title, url, type, file, size, modified, accessed, expires;
  bool operator==(const PageFields& other) const {
    return title == other.title && url == other.url && type == other.type && file == other.file && size == other.size &&
           modified == other.modified && accessed == other.accessed && expires == other.expires;
  }
};

// GoogleTest finds this through the argument's namespace, so it has to stay next to PageFields; a
// failed comparison then prints readable fields.
void PrintTo(const PageFields& fields, std::ostream* out) {
  *out << "{" << fields.title << " | " << fields.url << " | " << fields.type << " | " << fields.file << " | "
       << fields.size << " | " << fields.modified << " | " << fields.accessed << " | " << fields.expires << "}";
}

PageFields fieldsOf(HWND page) {
  return {controlText(page, IDC_PROPERTIES_TITLE),    controlText(page, IDC_PROPERTIES_URL),
          controlText(page, IDC_PROPERTIES_TYPE),     controlText(page, IDC_PROPERTIES_FILE),
          controlText(page, IDC_PROPERTIES_SIZE),     controlText(page, IDC_PROPERTIES_MODIFIED),
          controlText(page, IDC_PROPERTIES_ACCESSED), controlText(page, IDC_PROPERTIES_EXPIRES)};
}

// Text beyond 511 characters is cut, and a failed read gives an empty string because the buffer
// starts out empty.
std::string windowText(HWND window) {
  char text[512] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// What one look at the sheet saw.
struct SheetView {
  PageFields fields;
  std::string sheetTitle;
  // Kept apart because the two differ: a single document hides the step buttons, while the ends of
  // a selection only disable one of them.
  bool previousVisible, previousEnabled, nextVisible, nextEnabled;
  int focusedControl;
  bool hasIcon;
};

// Copies everything into strings and plain values, since the windows are gone by the time the test
// compares. GetFocus knows only the calling thread's focus, so this must run on the thread of the
// sheet.
SheetView look(HWND sheet) {
  HWND page = PropSheet_GetCurrentPageHwnd(sheet);
  HWND previous = GetDlgItem(page, IDC_PROPERTIES_PREVIOUS);
  HWND next = GetDlgItem(page, IDC_PROPERTIES_NEXT);
  return {fieldsOf(page),
          windowText(sheet),
          IsWindowVisible(previous) != 0,
          IsWindowEnabled(previous) != 0,
          IsWindowVisible(next) != 0,
          IsWindowEnabled(next) != 0,
          GetDlgCtrlID(GetFocus()),
          SendDlgItemMessageA(page, IDC_PROPERTIES_ICON, STM_GETICON, 0, 0) != 0};
}

class PropertiesTest : public ItemCommandsTest {
 protected:
  // The fields a document's page must show, from the document itself.
  PageFields expectedFields(const char* url) {
    // The address must belong to a document in the fixture's cache.
    const Document& document = *cacheDocument(url);
    char size[128];
    char modified[128];
    char accessed[128];
    char expires[128];
    // Size and dates go through formatSize and formatDate, so this comparison shows that each
    // value reaches the right control; the exact wording is pinned by the test with written-out
    // fields.
    formatSize(document.size(), false, size, sizeof size);
    formatDate(document.lastModified(), false, modified, sizeof modified);
    formatDate(document.lastAccessed(), false, accessed, sizeof accessed);
    formatDate(document.expires(), false, expires, sizeof expires);
    return {document.title(), url, document.typeName(), document.localFileName(), size, modified, accessed, expires};
  }
};

TEST_F(PropertiesTest, TheSheetStepsThroughTheSelectionInListOrder) {
  selectDomain("www.quorv.example");
  selectOnly({kHome, kProducts, kLogo});
  // Taken from the list itself, before the command runs, because the list's order may differ from
  // the order in which the addresses were given to selectOnly.
  std::vector<std::string> order = selectedUrls();
  ASSERT_EQ(order.size(), 3u);
  std::vector<SheetView> views;
  recorder.driveSheetsWith([&](HWND sheet) {
    HWND page = PropSheet_GetCurrentPageHwnd(sheet);
    views.push_back(look(sheet));
    HWND next = GetDlgItem(page, IDC_PROPERTIES_NEXT);
    // With TRUE as the last argument the message takes a window handle, and the dialog manager
    // moves the focus itself. The button needs the focus for the later check of where it goes when
    // the button is disabled.
    SendMessageA(page, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
    // A sent click returns after the page has taken the step, so the next look sees the new
    // document.
    SendMessageA(next, BM_CLICK, 0, 0);
    views.push_back(look(sheet));
    SendMessageA(next, BM_CLICK, 0, 0);
    views.push_back(look(sheet));
    SendMessageA(next, BM_CLICK, 0, 0);  // disabled at the end: nothing
    SendMessageA(GetDlgItem(page, IDC_PROPERTIES_PREVIOUS), BM_CLICK, 0, 0);
    views.push_back(look(sheet));
    // Right-click help on the URL uses the page's help map.
    SendMessageA(page, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetDlgItem(page, IDC_PROPERTIES_URL)), 0);
    PropSheet_PressButton(sheet, PSBTN_OK);
  });

  command(IDM_PROPERTIES);

  std::vector<RecordedCall> sheets = recorder.callsOf("propertySheet");
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].window, window);
  EXPECT_EQ(sheets[0].caption, cacheDocument(order[0].c_str())->title());
  EXPECT_EQ(sheets[0].style, static_cast<UINT>(PSH_PROPSHEETPAGE | PSH_PROPTITLE | PSH_NOAPPLYNOW));
  ASSERT_EQ(views.size(), 4u);
  // The position in the selection for each look: the start, two steps on, then one back. The click
  // at the end must not count, or the step back would not land on 1.
  const size_t shown[] = {0, 1, 2, 1};
  for (size_t i = 0; i < views.size(); ++i) {
    const char* url = order[shown[i]].c_str();
    EXPECT_EQ(views[i].fields, expectedFields(url)) << i;
    // PSH_PROPTITLE lets Windows add its own words to the caption, so the title is searched for
    // and not compared whole.
    EXPECT_NE(views[i].sheetTitle.find(cacheDocument(url)->title()), std::string::npos) << views[i].sheetTitle;
    EXPECT_TRUE(views[i].previousVisible && views[i].nextVisible);
    // With three documents "<<" is off at position 0 and ">>" is off at position 2; at position 1
    // both are on.
    EXPECT_EQ(views[i].previousEnabled, shown[i] > 0) << i;
    EXPECT_EQ(views[i].nextEnabled, shown[i] < 2) << i;
    EXPECT_TRUE(views[i].hasIcon);
  }
  // ">>" had the focus when it was disabled: the focus moved on to "<<".
  EXPECT_EQ(views[2].focusedControl, IDC_PROPERTIES_PREVIOUS);
  std::vector<RecordedCall> help = recorder.callsOf("winHelp");
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].style, static_cast<UINT>(HELP_CONTEXTMENU));
  ASSERT_GE(help[0].helpMap.size(), 6u);
  // The map holds pairs, so entries 4 and 5 are the third one: the URL control and its topic 23.
  EXPECT_EQ(help[0].helpMap[4], static_cast<DWORD>(IDC_PROPERTIES_URL));
  EXPECT_EQ(help[0].helpMap[5], 23u);
}

// The texts are written out by hand to pin the formatting itself: 1,536 bytes divided by 1,024
// give 1.50 KB. The products page has no modified or expiry date to show and must read "(Unknown)"
// in both places.
TEST_F(PropertiesTest, OneDocumentShowsNoStepButtonsAndItsKnownFields) {
  selectDomain("www.quorv.example");
  struct Case {
    const char* url;
    PageFields fields;
  } cases[] = {
      {kHome,
       {"Quorv home", kHome, "text/html", "M0000001.HTM", "1.50 KB (1,536 Bytes)",
        "Saturday, March 1, 1997 10:00:00 AM", "Wednesday, March 5, 1997 12:30:15 PM",
        "Tuesday, April 1, 1997 12:00:00 AM"}},
      {kProducts,
       {"Products", kProducts, "text/html", "M0000002.HTM", "2.00 KB (2,048 Bytes)", "(Unknown)",
        "Tuesday, March 4, 1997 12:00:00 AM", "(Unknown)"}},
  };
  for (const Case& c : cases) {
    std::vector<SheetView> views;
    recorder.driveSheetsWith([&](HWND sheet) { views.push_back(look(sheet)); });
    selectOnly({c.url});
    command(IDM_PROPERTIES);
    ASSERT_EQ(views.size(), 1u) << c.url;
    EXPECT_EQ(views[0].fields, c.fields);
    EXPECT_FALSE(views[0].previousVisible);
    EXPECT_FALSE(views[0].nextVisible);
  }
}

// The sheet shown for real and worked with keys through the system's input
// queue, as a user types them: each step returns to the sheet's own loop,
// which sees the keys as it sees a user's.
class PropertiesKeysTest : public PropertiesTest {
 protected:
  // A failed ASSERT in the base SetUp returns only from that function, hence the check before
  // going on. The current table of modal calls is copied and just its property sheet entry
  // replaced, so the other calls still go where they went before.
  void SetUp() override {
    PropertiesTest::SetUp();
    if (HasFatalFailure()) return;
    calls = modalCalls();
    calls.propertySheet = PropertySheetA;
    setModalCalls(&calls);
    selectDomain("www.quorv.example");
    selectOnly({kHome});
  }

  // The sheet of the main window, once it is up and has the focus.
  DialogDriver::Step sheetUp() {
    return [this] {
      HWND active = GetActiveWindow();
      // The active window must be owned by the main window and answer as a property sheet; any
      // other window means the step is tried again.
      if (!active || GetWindow(active, GW_OWNER) != window || !PropSheet_GetCurrentPageHwnd(active)) return false;
      sheet = active;
      // The handle is noted first, but the step is done only when something has the focus, because
      // keys sent earlier would have no control to go to.
      return GetFocus() != nullptr;
    };
  }

  // Runs the command with these steps after the sheet is up; true when the
  // keys closed the sheet (a sheet they leave open is cancelled when the
  // time is up).
  bool runSheet(std::vector<DialogDriver::Step> steps) {
    // Cleared so that a sheet that never comes up gives false and not the result of an earlier
    // run.
    sheet = nullptr;
    steps.insert(steps.begin(), sheetUp());
    // This last step is never done, so the driver keeps watching until the sheet closes or its
    // time runs out.
    steps.push_back([] { return false; });
    DialogDriver driver(steps, 5000);
    command(IDM_PROPERTIES);
    return sheet && !IsWindow(sheet) && !driver.timedOut();
  }

  // A member and not a local of SetUp, because setModalCalls is given its address.
  ModalCalls calls;
  HWND sheet = nullptr;
};

// Both keys are tried from the title field, where the focus starts. The focused control is noted
// inside the step, as the sheet is gone once the key has worked.
TEST_F(PropertiesKeysTest, EscapeAndEnterCloseTheSheetOfOneDocumentFromItsFirstField) {
  for (WORD key : {VK_ESCAPE, VK_RETURN}) {
    SCOPED_TRACE(key);
    int focused = 0;
    EXPECT_TRUE(runSheet({[&] {
      focused = GetDlgCtrlID(GetFocus());
      pressKey(key);
      return true;
    }}));
    EXPECT_EQ(focused, IDC_PROPERTIES_TITLE);
  }
}

TEST_F(PropertiesKeysTest, TabReachesOkAndCancelOfTheSheetOfOneDocument) {
  std::vector<int> reached;
  // A key is only queued, so the focus moves some time after the step. Each step waits until the
  // focus differs from the control last noted, which keeps one control from being recorded twice.
  HWND waitingFor = nullptr;
  auto tab = [&] {
    HWND focus = GetFocus();
    if (focus == waitingFor) return false;
    waitingFor = focus;
    // The page and the sheet number their controls separately, so the sign keeps a page control
    // from passing for OK or Cancel.
    reached.push_back(GetParent(focus) == sheet ? GetDlgCtrlID(focus) : -GetDlgCtrlID(focus));
    pressKey(VK_TAB);
    return true;
  };
  // Five copies of the same step; they capture by reference and so share the list and the last
  // focus.
  std::vector<DialogDriver::Step> steps(5, tab);
  // Escape waits for the fifth Tab to take effect, then closes the sheet, which runSheet needs to
  // answer true.
  steps.push_back([&] {
    if (GetFocus() == waitingFor) return false;
    pressKey(VK_ESCAPE);
    return true;
  });
  EXPECT_TRUE(runSheet(steps));
  // The page's controls count negative, the sheet's own positive.
  EXPECT_EQ(std::count(reached.begin(), reached.end(), IDOK), 1) << ::testing::PrintToString(reached);
  EXPECT_EQ(std::count(reached.begin(), reached.end(), IDCANCEL), 1) << ::testing::PrintToString(reached);
  EXPECT_EQ(reached.front(), -IDC_PROPERTIES_TITLE);
}

// With two documents each step reaches an end and disables the very button that was pressed. Left
// there, the focus would sit on a disabled window and the next key would do nothing, so the second
// press of the space bar works only if the focus has moved.
TEST_F(PropertiesTest, TheFocusGoesToTheOtherStepButtonBeforeOneIsDisabled) {
  selectDomain("www.quorv.example");
  selectOnly({kHome, kProducts});
  std::vector<SheetView> views;
  std::vector<HWND> focus;
  recorder.driveSheetsWith([&](HWND sheet) {
    HWND page = PropSheet_GetCurrentPageHwnd(sheet);
    // Keys from the system's input queue go to the foreground window.
    SetForegroundWindow(sheet);
    SendMessageA(page, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(page, IDC_PROPERTIES_NEXT)), TRUE);
    for (int press = 0; press < 2; ++press) {
      size_t before = views.size();
      pressKey(VK_SPACE);  // the focused button, pressed as the user does
      // A step changes the sheet's title.
      std::string title = windowText(sheet);
      // The key is still waiting in the queue when the old title is read, so a different title
      // proves that the step was taken.
      pumpUntil(3000, [&] { return windowText(sheet) != title; });
      // The condition is never true, so messages are pumped for the whole time and the focus can
      // settle before the look.
      pumpUntil(200, [] { return false; });
      views.push_back(look(sheet));
      focus.push_back(GetFocus());
      ASSERT_EQ(views.size(), before + 1);
    }
    PropSheet_PressButton(sheet, PSBTN_OK);
  });

  command(IDM_PROPERTIES);

  ASSERT_EQ(views.size(), 2u);
  // ">>" pressed: the second document, and "<<" has the focus.
  EXPECT_TRUE(views[0].previousEnabled);
  EXPECT_FALSE(views[0].nextEnabled);
  EXPECT_EQ(views[0].focusedControl, IDC_PROPERTIES_PREVIOUS);
  // "<<" pressed: the first document again, and ">>" has the focus.
  EXPECT_FALSE(views[1].previousEnabled);
  EXPECT_TRUE(views[1].nextEnabled);
  // Makes sure that a window really holds the focus, apart from the id compared next.
  EXPECT_NE(focus[1], nullptr);
  EXPECT_EQ(views[1].focusedControl, IDC_PROPERTIES_NEXT);
}

// The viewer is looked for in the VIEWERS folder of the system directory,
// which every test of the prefix shares.
class QuickViewTest : public ItemCommandsTest {
 protected:
  // The folder may be there already, so the result of creating it is not looked at. Only the path
  // is prepared here; the test itself decides when a program stands at it.
  void SetUp() override {
    ItemCommandsTest::SetUp();
    char system[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryA(system, sizeof system), 0u);
    std::string folder = joinPath(system, "VIEWERS");
    CreateDirectoryA(folder.c_str(), nullptr);
    viewer_ = joinPath(folder, "QUIKVIEW.EXE");
  }
  // Runs after a failed test too, so no viewer is left in the shared folder. If the test has
  // deleted it already, this call has nothing to do.
  void TearDown() override {
    DeleteFileA(viewer_.c_str());
    ItemCommandsTest::TearDown();
  }
  // Taken when the fixture is constructed and let go when it is destroyed, after TearDown, so it
  // covers the whole time the shared file may exist.
  SharedResourceLock viewerLock_{kQuickViewLock};
  std::string viewer_;
};

// The first half checks the exact parameters while a viewer is in place; the second removes it and
// expects the same command to show one message box.
TEST_F(QuickViewTest, TheViewerGetsTheCacheFileInQuotesOrTheUserIsTold) {
  ASSERT_TRUE(copyTestFile(peerProgram("QUIKVIEW\\QUIKVIEW.exe"), viewer_));
  selectDomain("www.quorv.example");
  selectOnly({kHome});
  std::string record = joinPath(scratchFolder(), "viewer.txt");
  {
    StandInEnvironment environment(record, "");
    command(IDM_QUICK_VIEW);
    StandInRecord started = waitForStandInRecord(record, 10000);
    // The folder of the cache copy has a space in its name.
    std::string path = cacheFile("M0000001.HTM");
    std::vector<std::string> commandLine = valuesOf(started, "commandline");
    ASSERT_EQ(commandLine.size(), 1u);
    std::string parameters = " -v -f:\"" + path + "\"";
    // Only the tail is compared, as the program's own path comes first. The minimum keeps the
    // start from going below zero: a line shorter than the parameters is compared whole and fails
    // plainly.
    EXPECT_EQ(commandLine[0].substr(commandLine[0].size() - std::min(commandLine[0].size(), parameters.size())),
              parameters);
    // Split into arguments, the quotes are gone and the path with its space is still one piece
    // with "-f:", which is what the quotes are for.
    EXPECT_EQ(valuesOf(started, "argument"), (std::vector<std::string>{"-v", "-f:" + path}));
  }
  EXPECT_TRUE(recorder.calls().empty());

  // The stand-in writes its record before it ends; until it has ended, its
  // program file cannot be deleted.
  bool deleted = false;
  // Up to 200 tries with 50 ms between them, about ten seconds, until the file is free.
  for (int tries = 0; tries < 200 && !(deleted = DeleteFileA(viewer_.c_str())); ++tries) Sleep(50);
  ASSERT_TRUE(deleted);
  command(IDM_QUICK_VIEW);
  // No calls were recorded before, so this one message comes from the second command alone.
  ASSERT_EQ(recorder.calls().size(), 1u);
  EXPECT_EQ(recorder.calls()[0].text, "Failed to launch QuickView!");
  EXPECT_EQ(recorder.calls()[0].style, static_cast<UINT>(MB_ICONEXCLAMATION));
}

}  // namespace
