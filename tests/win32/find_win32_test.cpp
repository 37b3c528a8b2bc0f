// Find and Find Next in the real main window: the Find dialog driven
// through its controls, the walk through the tree and the lists.
#include "search/find_win32.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings_registry_win32.h"
#include "dialog_driving_win32.h"
#include "resource.h"
#include "views_fixture_win32.h"

namespace {

using Texts = std::vector<std::string>;

const std::string kFindHistoryKey = std::string(kProgramKey) + "\\FindHistory";
constexpr uint32_t kLookAtFlags =
    settings_flags::kFindInDomains | settings_flags::kFindInUrls | settings_flags::kFindInTitles;

class FindCommand : public ViewsTest {
 protected:
  void SetUp() override {
    forgetFindText();
    ViewsTest::SetUp();
    if (HasFatalFailure()) return;
    selectDomain("10.0.0.2");
    SetFocus(tree());
  }
  void TearDown() override {
    ViewsTest::TearDown();
    forgetFindText();
  }

  // Finds through the dialog: types the text, sets the three boxes as
  // given and presses Find Next.
  void findWithDialog(const std::string& text, bool domains, bool urls, bool titles) {
    recorder.driveDialogsWith([&](HWND dialog) {
      typeInto(GetDlgItem(dialog, IDC_FIND_TEXT), text);
      const std::pair<int, bool> boxes[] = {
          {IDC_FIND_IN_DOMAINS, domains}, {IDC_FIND_IN_URLS, urls}, {IDC_FIND_IN_TITLES, titles}};
      for (const auto& box : boxes) {
        if (isChecked(dialog, box.first) != box.second) press(dialog, box.first);
      }
      press(dialog, IDOK);
    });
    command(IDM_FIND);
  }

  // Where the last match left the panes: the selected folder, the pane with
  // the focus, and the one selected document (also the focused item).
  struct Place {
    std::string folder;
    bool listHasFocus;
    std::string document;
  };
  Place place() {
    Place here = {selectedText(), GetFocus() == list(), ""};
    int selected = static_cast<int>(SendMessageA(list(), LVM_GETSELECTEDCOUNT, 0, 0));
    int first = static_cast<int>(SendMessageA(list(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    int focused = static_cast<int>(SendMessageA(list(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (selected == 1 && first == focused) here.document = listDocument(first)->name();
    if (selected > 1) here.document = "(several)";
    return here;
  }
  void expectPlace(const Place& expected) {
    Place here = place();
    EXPECT_EQ(here.folder, expected.folder);
    EXPECT_EQ(here.listHasFocus, expected.listHasFocus);
    EXPECT_EQ(here.document, expected.document);
  }
  std::vector<RecordedCall> messageBoxes() const { return recorder.callsOf("messageBox"); }
  void expectFinishedMessage() {
    std::vector<RecordedCall> boxes = messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Finished searching through the Cache.");
    EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(boxes[0].window, window);
  }
};

TEST_F(FindCommand, TheDialogTakesTheTextAndTheBoxesAndFindNextGoesOnToTheEnd) {
  recorder.driveDialogsWith([](HWND dialog) {
    EXPECT_EQ(windowText(dialog), "Find");
    HWND combo = GetDlgItem(dialog, IDC_FIND_TEXT);
    EXPECT_EQ(windowText(combo), "");
    EXPECT_TRUE(comboEntries(combo).empty());
    EXPECT_FALSE(isEnabled(dialog, IDOK)) << "nothing to find yet";
    for (int box : {IDC_FIND_IN_DOMAINS, IDC_FIND_IN_URLS, IDC_FIND_IN_TITLES}) EXPECT_TRUE(isChecked(dialog, box));
    typeInto(combo, "ZOO");
    EXPECT_TRUE(isEnabled(dialog, IDOK));
    press(dialog, IDC_FIND_IN_DOMAINS);
    EXPECT_FALSE(isChecked(dialog, IDC_FIND_IN_DOMAINS));
    press(dialog, IDOK);
  });
  command(IDM_FIND);
  std::vector<RecordedCall> dialogs = recorder.callsOf("dialogBox");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].data, static_cast<ULONG_PTR>(IDD_FIND));
  EXPECT_EQ(dialogs[0].style, static_cast<UINT>(IDOK));
  EXPECT_EQ(programSettings().optionFlags & kLookAtFlags, settings_flags::kFindInUrls | settings_flags::kFindInTitles);
  EXPECT_STREQ(findText(), "zoo");
  EXPECT_EQ(registry.value(RegistryRoot::CurrentUser, kFindHistoryKey.c_str(), "MRUList"), std::string("a\0", 2));
  EXPECT_EQ(registry.value(RegistryRoot::CurrentUser, kFindHistoryKey.c_str(), "a"), std::string("ZOO\0", 4));
  // The domain's name holds the text, but only URLs and titles are looked
  // at: its page's URL is the match.
  expectPlace({"a.zoo.org", true, "http://a.zoo.org/index.html"});

  // Find Next goes on behind the match, in the list's order (by title),
  // and reports the end of the tree without starting again at its top.
  const Place steps[] = {
      {"www.zoo.com", true, "http://www.zoo.com/animals.html"},
      {"www.zoo.com", true, "http://www.zoo.com/lion.gif"},
      {"www.zoo.com", true, "http://www.zoo.com/"},
  };
  for (const Place& step : steps) {
    SCOPED_TRACE(step.document);
    command(IDM_FIND_NEXT);
    expectPlace(step);
  }
  EXPECT_TRUE(messageBoxes().empty());
  command(IDM_FIND_NEXT);
  expectFinishedMessage();
  expectPlace({"www.zoo.com", true, "http://www.zoo.com/"});
  EXPECT_EQ(recorder.callsOf("dialogBox").size(), 1u) << "Find Next asks no more";
}

TEST_F(FindCommand, FolderNamesMatchWhenTheWalkEntersThem) {
  findWithDialog("zoo", true, true, true);
  // The current folder's name is never tested; the next folder's is.
  const Place steps[] = {
      {"a.zoo.org", false, ""},
      {"a.zoo.org", true, "http://a.zoo.org/index.html"},
      {"www.zoo.com", false, ""},
      {"www.zoo.com", true, "http://www.zoo.com/animals.html"},
  };
  for (const Place& step : steps) {
    SCOPED_TRACE(step.folder + " " + step.document);
    expectPlace(step);
    command(IDM_FIND_NEXT);
  }
  EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(FindCommand, WithEveryBoxClearedTheWalkStillEndsWithMessage793) {
  findWithDialog("zoo", false, false, false);
  EXPECT_EQ(programSettings().optionFlags & kLookAtFlags, 0u);
  expectFinishedMessage();
  EXPECT_EQ(selectedText(), "10.0.0.2");
}

TEST_F(FindCommand, CancelChangesNothingAndFindNextAsksUntilSomethingWasFound) {
  uint32_t flags = programSettings().optionFlags;
  recorder.driveDialogsWith([](HWND dialog) {
    typeInto(GetDlgItem(dialog, IDC_FIND_TEXT), "zoo");
    press(dialog, IDC_FIND_IN_TITLES);
    press(dialog, IDCANCEL);
  });
  command(IDM_FIND_NEXT);
  std::vector<RecordedCall> dialogs = recorder.callsOf("dialogBox");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].style, static_cast<UINT>(IDCANCEL));
  EXPECT_EQ(programSettings().optionFlags, flags);
  EXPECT_STREQ(findText(), "");
  EXPECT_EQ(registry.value(RegistryRoot::CurrentUser, kFindHistoryKey.c_str(), "MRUList"), "<absent>");
  EXPECT_EQ(selectedText(), "10.0.0.2");
  EXPECT_TRUE(messageBoxes().empty());
  command(IDM_FIND_NEXT);
  EXPECT_EQ(recorder.callsOf("dialogBox").size(), 2u);
}

TEST_F(FindCommand, TheHistoryFillsTheListAndAChoiceFromItIsFound) {
  registry.setString(RegistryRoot::CurrentUser, kFindHistoryKey.c_str(), "MRUList", "ba");
  registry.setString(RegistryRoot::CurrentUser, kFindHistoryKey.c_str(), "a", "Lion");
  registry.setString(RegistryRoot::CurrentUser, kFindHistoryKey.c_str(), "b", "router");
  std::vector<DWORD> helpMap;
  recorder.driveDialogsWith([&](HWND dialog) {
    HWND combo = GetDlgItem(dialog, IDC_FIND_TEXT);
    EXPECT_EQ(comboEntries(combo), (Texts{"router", "Lion"}));
    EXPECT_EQ(windowText(combo), "router");
    EXPECT_TRUE(isEnabled(dialog, IDOK));
    typeInto(combo, "");
    EXPECT_FALSE(isEnabled(dialog, IDOK));
    chooseEntry(dialog, IDC_FIND_TEXT, 1);
    EXPECT_TRUE(isEnabled(dialog, IDOK));
    // A right click on a control asks the help system with the dialog's map.
    SendMessageA(dialog, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(combo), MAKELPARAM(10, 10));
    std::vector<RecordedCall> help = recorder.callsOf("winHelp");
    if (!help.empty()) helpMap = help.back().helpMap;
    press(dialog, IDOK);
  });
  command(IDM_FIND);
  EXPECT_EQ(helpMap, (std::vector<DWORD>{101, 41, 102, 42, 103, 43, 104, 44, 1, 45}));
  EXPECT_STREQ(findText(), "lion");
  EXPECT_EQ(registry.value(RegistryRoot::CurrentUser, kFindHistoryKey.c_str(), "MRUList"), std::string("ab\0", 3));
  expectPlace({"www.zoo.com", true, "http://www.zoo.com/lion.gif"});
}

TEST_F(FindCommand, TitlesAreFoundBeforeTheWorkerReadsThem) {
  // No domain but the selected one has been prepared: the walk reads the
  // titles of a domain it enters, as selecting it would.
  findWithDialog("its Keeper", false, false, true);
  expectPlace({"www.zoo.com", true, "http://www.zoo.com/animals.html"});
}

TEST_F(FindCommand, DocumentsHiddenByTheViewOptionsAreNeverFound) {
  Document* lion = cacheDocument("http://www.zoo.com/lion.gif");
  lion->addFlags(item_flags::kHidden);
  findWithDialog("lion", false, true, true);
  expectFinishedMessage();
  // With Display All the hidden document is listed, and found.
  command(IDM_DISPLAY_ALL);
  command(IDM_FIND_NEXT);
  expectPlace({"www.zoo.com", true, "http://www.zoo.com/lion.gif"});
}

class FindAccented : public FindCommand {
 protected:
  const char* cacheName() const override { return "store_listing"; }
  void SetUp() override {
    forgetFindText();
    ViewsTest::SetUp();
    if (HasFatalFailure()) return;
    SetFocus(tree());
  }
};

TEST_F(FindAccented, CapitalsMatchTheirSmallLettersAsTheSystemLowersThem) {
  // The title reads "Café & CrÈme A<b>".
  findWithDialog("CAF\xC9 & CR\xE8ME", false, false, true);
  expectPlace({"www.quorv.com", true, "http://www.quorv.com/entities.html"});
}

}  // namespace
