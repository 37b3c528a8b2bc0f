#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/ole_session_win32.h"
#include "actions/send_to_menu_win32.h"
#include "app/menus_win32.h"
#include "cache/store_lock.h"
#include "resource.h"
#include "test_drop_target_win32.h"
#include "test_send_to_folder_win32.h"
#include "transfer_views_fixture_win32.h"

namespace {

using Texts = std::vector<std::string>;

// An entry of a menu as the user sees it.
struct Entry {
  std::string name;
  UINT command;  // 0 for a submenu or "(Empty)"
  bool submenu;
  bool grayed;
  bool icon;
};

// EXPECT_EQ needs this for single entries and for whole vectors of them.
bool operator==(const Entry& a, const Entry& b) {
  return a.name == b.name && a.command == b.command && a.submenu == b.submenu && a.grayed == b.grayed &&
         a.icon == b.icon;
}

// GoogleTest finds this by argument-dependent lookup and prints it when a comparison fails,
// instead of the raw bytes of the struct.
void PrintTo(const Entry& entry, std::ostream* out) {
  *out << "{" << entry.name << ", " << entry.command << (entry.submenu ? ", submenu" : "")
       << (entry.grayed ? ", grayed" : "") << (entry.icon ? ", icon" : "") << "}";
}

// Reads one level of the menu only. To see inside a submenu, pass the result of GetSubMenu, as the
// first test does.
std::vector<Entry> entriesOf(HMENU menu) {
  std::vector<Entry> entries;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    const SendToItem* item = sendToItemAt(menu, i);
    char text[MAX_PATH] = "";
    // An entry without an item record, such as "(Empty)", carries its name as ordinary menu text.
    // For the others the name comes from the record and this buffer stays empty.
    if (!item) GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    HMENU popup = GetSubMenu(menu, i);
    // GetMenuItemID returns 0xFFFFFFFF for an entry that opens a submenu, so 0 is put in its place
    // to match the expected entries.
    UINT id = popup ? 0 : GetMenuItemID(menu, i);
    // For a submenu the high byte of the state holds its number of items. MF_GRAYED lies in the
    // low byte, so the mask gives the right answer for both kinds of entry.
    bool grayed = (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0;
    entries.push_back({item ? item->name : text, id, popup != nullptr, grayed, item && item->icon});
  }
  return entries;
}

const Entry kEmpty = {"(Empty)", 0, false, true, false};

// The Send To popup lists a folder of the test's own whose items drop on
// the test's target.
class SendToMenu : public TransferViewsTest {
 protected:
  void SetUp() override {
    TransferViewsTest::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function, so without this check the setup
    // would go on with a half-built window.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(folder.bound());
    // The pointer refers to a member of the fixture, so it has to be taken back in TearDown before
    // the members are destroyed.
    setSendToFolder(&folder);
  }
  void TearDown() override {
    // The base goes first, so the test's folder is still in place while the window is taken down.
    TransferViewsTest::TearDown();
    setSendToFolder(nullptr);
  }

  void addFile(const std::string& name) { ASSERT_TRUE(writeTestFile(joinPath(sendTo, name), "target")); }
  void addFolder(const std::string& name) { ASSERT_TRUE(CreateDirectoryA(joinPath(sendTo, name).c_str(), nullptr)); }

  // The popup as it opens.
  HMENU openSendTo() {
    HMENU popup = contextMenus().sendTo;
    // wParam is the popup. The low word of lParam is its position in the parent menu, and a high
    // word of 0 says that it is not the window menu.
    SendMessageA(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(MENU_POSITION_SEND_TO_ITEM, 0));
    return popup;
  }
  // Searches the top level only and returns the first match. A missing name fails the test without
  // stopping it, and the caller goes on with 0.
  UINT commandNamed(HMENU menu, const std::string& name) {
    for (const Entry& entry : entriesOf(menu)) {
      if (entry.name == name) return entry.command;
    }
    ADD_FAILURE() << "no entry " << name;
    return 0;
  }

  // The order of these four members matters: they are built from top to bottom, target needs
  // arrivals, and folder needs both sendTo and the address of target.
  std::string sendTo = makeScratchFolder("send-to");
  std::string arrivals = makeScratchFolder("arrivals");
  TestDropTarget target{arrivals};
  TestSendToFolder folder{sendTo, &target};
};

TEST_F(SendToMenu, ListsTheFolderInTheShellsOrderWithItsIconsAndNumbersItsTargets) {
  addFile("b target.zvs");
  addFile("A target.zvs");
  addFile("hidden.zvs");
  SetFileAttributesA(joinPath(sendTo, "hidden.zvs").c_str(), FILE_ATTRIBUTE_HIDDEN);
  addFolder("Sub");
  addFile("Sub\\inner.zvs");
  addFolder("Empty");

  HMENU popup = openSendTo();
  std::vector<Entry> entries = entriesOf(popup);
  // Fatal on purpose, since the lines below index the vector up to 3.
  ASSERT_EQ(entries.size(), 4u);
  // The shell's order: folders first, then the names without regard to
  // case; the hidden file is left out.
  EXPECT_EQ(entries[0], (Entry{"Empty", 0, true, false, true}));
  EXPECT_EQ(entries[1], (Entry{"Sub", 0, true, false, true}));
  EXPECT_EQ(entries[2].name, "A target.zvs");
  EXPECT_EQ(entries[3].name, "b target.zvs");
  EXPECT_EQ(entriesOf(GetSubMenu(popup, 0)), std::vector<Entry>{kEmpty});
  std::vector<Entry> inner = entriesOf(GetSubMenu(popup, 1));
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(inner[0].name, "inner.zvs");
  // Commands from 2001 up through every level, one each.
  std::vector<UINT> commands = {entries[2].command, entries[3].command, inner[0].command};
  // Sorted because the test fixes only the range and that no number occurs twice, not whether a
  // submenu is numbered before or after the entries that follow it.
  std::sort(commands.begin(), commands.end());
  EXPECT_EQ(commands, (std::vector<UINT>{2001, 2002, 2003}));
  for (const Entry& entry : {entries[2], entries[3], inner[0]}) {
    EXPECT_TRUE(entry.icon) << entry.name;
    EXPECT_FALSE(entry.grayed) << entry.name;
  }

  // Opened again, the popup shows the folder as it is now.
  addFile("c target.zvs");
  // One file more and one less keeps the count at 4: Empty, Sub, "A target.zvs" and "c
  // target.zvs".
  DeleteFileA(joinPath(sendTo, "b target.zvs").c_str());
  entries = entriesOf(openSendTo());
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[2].name, "A target.zvs");
  EXPECT_EQ(entries[3].name, "c target.zvs");

  // At the window's end the records go with the entries.
  clearSendToMenu(popup);
  EXPECT_EQ(GetMenuItemCount(popup), 0);
}

// Owner-drawn entries have no mnemonics: a typed letter finds the entries
// that begin with it.
TEST_F(SendToMenu, ATypedLetterSelectsTheEntriesThatBeginWithIt) {
  addFile("Archive.zvs");
  addFile("another.zvs");
  addFile("Backup.zvs");
  HMENU popup = openSendTo();
  ASSERT_EQ(GetMenuItemCount(popup), 3);
  // WM_MENUCHAR has the letter in the low word of wParam and the menu's kind in the high word. The
  // answer packs an entry's position in the low word and the action in the high word.
  auto typed = [&](char letter) {
    return SendMessageA(window, WM_MENUCHAR, MAKEWPARAM(letter, MF_POPUP), reinterpret_cast<LPARAM>(popup));
  };
  // The order is another, Archive, Backup. 'b' matches Backup alone, at position 2, so it is
  // carried out at once. 'A' matches two entries, so the one at 0 is only selected. Case plays no
  // part in either.
  EXPECT_EQ(typed('b'), MAKELRESULT(2, MNC_EXECUTE));
  EXPECT_EQ(typed('A'), MAKELRESULT(0, MNC_SELECT));
  EXPECT_EQ(typed('z'), MNC_IGNORE);
  // Other menus are the system's.
  HMENU other = GetSubMenu(GetMenu(window), 1);
  EXPECT_EQ(SendMessageA(window, WM_MENUCHAR, MAKEWPARAM('f', MF_POPUP), reinterpret_cast<LPARAM>(other)), 0);
}

TEST_F(SendToMenu, AnEmptyFolderGivesOneGreyedEmptyEntry) {
  EXPECT_EQ(entriesOf(openSendTo()), std::vector<Entry>{kEmpty});
}

TEST_F(SendToMenu, ATargetReceivesTheSelectedDocumentsAsACopyDrop) {
  addFile("Archive.zvs");
  addFile("Other.zvs");
  HMENU popup = openSendTo();
  selectOnly({"http://www.beta.com/PAGE.HTM", "http://www.alpha.com/docs/page.htm", "http://www.gamma.com/Page.htm"});

  // Chosen from the popup, the target's command comes to the window.
  SetFocus(list());
  command(static_cast<int>(commandNamed(popup, "Archive.zvs")));
  EXPECT_TRUE(recorder.calls().empty());
  // Opening the popup asks no item for its drop target; only the chosen one is asked, and once.
  EXPECT_EQ(folder.targetsAsked, Texts{"Archive.zvs"});
  ASSERT_EQ(target.drops, 1);
  EXPECT_EQ(target.enterKeyState, static_cast<DWORD>(MK_LBUTTON));
  EXPECT_EQ(target.enterEffect, static_cast<DWORD>(DROPEFFECT_COPY));
  // The target sees the left button held on entering and no button at the drop, just as when a
  // user lets go of the mouse.
  EXPECT_EQ(target.dropKeyState, 0u);
  EXPECT_EQ(target.dropEffect, static_cast<DWORD>(DROPEFFECT_COPY));
  // The three names differ only in case, which Windows file names ignore, so the second and third
  // get a number before the extension. The alpha document comes first although the selection above
  // names beta first.
  EXPECT_EQ(target.received.nameMap, (Texts{"page.htm", "PAGE (1).HTM", "Page (2).htm"}));
  // The same three names in byte order, where capitals come before small letters.
  EXPECT_EQ(target.arrivedNames(), (Texts{"PAGE (1).HTM", "Page (2).htm", "page.htm"}));
  EXPECT_EQ(target.arrivedText("Page (2).htm"), "gamma page");
}

TEST_F(SendToMenu, ASendThatCannotBeMadeIsReportedAs797) {
  addFile("Archive.zvs");
  HMENU popup = openSendTo();
  int archive = static_cast<int>(commandNamed(popup, "Archive.zvs"));
  EXPECT_EQ(kFilesNotSent, makeMessageCode(message_style::kIconExclamation, 797));

  // Nothing selected, or only documents without their file.
  selectOnly({});
  EXPECT_EQ(sendToTarget(archive), kFilesNotSent);
  changeFlagsLocked(cacheDocument("http://www.delta.com/report.html"), item_flags::kDeleted, 0);
  selectOnly({"http://www.delta.com/report.html"});
  EXPECT_EQ(sendToTarget(archive), kFilesNotSent);
  // Both failures above come before the target is touched: it has not even seen a drag enter.
  EXPECT_EQ(target.dragEnters, 0);

  // No such target, or one that takes no drops.
  selectOnly({"http://www.beta.com/PAGE.HTM"});
  // The popup has a single entry, so no entry has this number.
  EXPECT_EQ(sendToTarget(archive + 50), kFilesNotSent);
  folder.refuseDropTargets = true;
  EXPECT_EQ(sendToTarget(archive), kFilesNotSent);
  EXPECT_EQ(target.drops, 0);

  // Chosen from the popup, the failure is shown.
  SetFocus(list());
  command(archive);
  // The direct calls above gave back the code without a message box. The only box recorded comes
  // from the command, which still meets the refusing folder.
  ASSERT_EQ(recorder.calls().size(), 1u);
  EXPECT_EQ(recorder.calls()[0].text, "One ore more files have not been sent!");
  EXPECT_EQ(recorder.calls()[0].style, static_cast<UINT>(MB_ICONEXCLAMATION));
}

// The entries are drawn by the program: the icon beside the name, in the
// menu's colours or, when selected, the highlight's.
TEST_F(SendToMenu, EachEntryIsMeasuredAndDrawnWithItsIconAndName) {
  addFile("Archive.zvs");
  addFolder("Folder");
  HMENU popup = openSendTo();
  ASSERT_EQ(GetMenuItemCount(popup), 2);
  for (bool selected : {false, true}) {
    SCOPED_TRACE(selected ? "selected" : "not selected");
    for (int position = 0; position < 2; ++position) {
      const SendToItem* item = sendToItemAt(popup, position);
      ASSERT_NE(item, nullptr);
      // An owner-drawn entry is known by its itemData alone, so the record's pointer is all the
      // window needs to measure it.
      MEASUREITEMSTRUCT measure = {ODT_MENU, 0, 0, 0, 0, reinterpret_cast<ULONG_PTR>(item)};
      SendMessageA(window, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
      EXPECT_GE(measure.itemHeight, 20u);
      EXPECT_GT(measure.itemWidth, 28u + 20u);
      bool isFolder = (item->attributes & SFGAO_FOLDER) != 0;
      // The folder is at position 0 although "Archive.zvs" comes first by name.
      EXPECT_EQ(isFolder, position == 0);

      HDC screen = GetDC(nullptr);
      HDC memory = CreateCompatibleDC(screen);
      // Made from the screen's DC because a new memory DC holds a monochrome bitmap, and one
      // compatible with that would lose the colours. The extra 40 pixels leave a strip to the
      // right of the text.
      HBITMAP bitmap = CreateCompatibleBitmap(screen, static_cast<int>(measure.itemWidth) + 40,
                                              static_cast<int>(measure.itemHeight));
      HGDIOBJ previous = SelectObject(memory, bitmap);
      DRAWITEMSTRUCT draw = {};
      draw.CtlType = ODT_MENU;
      draw.itemState = selected ? ODS_SELECTED : 0;
      draw.hDC = memory;
      draw.rcItem = {0, 0, static_cast<LONG>(measure.itemWidth) + 40, static_cast<LONG>(measure.itemHeight)};
      draw.itemData = reinterpret_cast<ULONG_PTR>(item);
      SendMessageA(window, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
      COLORREF background = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
      COLORREF foreground = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
      int middle = static_cast<int>(measure.itemHeight) / 2;
      // Beyond the text, and left of the icon: the background.
      EXPECT_EQ(GetPixel(memory, draw.rcItem.right - 2, middle), background);
      EXPECT_EQ(GetPixel(memory, 2, middle), background);
      // The icon, 16 x 16 from x = 6, is not the background everywhere.
      int iconPixels = 0, textPixels = 0;
      for (int y = 0; y < static_cast<int>(measure.itemHeight); ++y) {
        for (int x = 6; x < 22; ++x) iconPixels += GetPixel(memory, x, y) != background;
        // Only pixels in the exact text colour count, so the blended edges of smoothed letters do
        // not, and the limit below is kept low.
        for (int x = 28; x < static_cast<int>(measure.itemWidth); ++x)
          textPixels += GetPixel(memory, x, y) == foreground;
      }
      EXPECT_GT(iconPixels, 10);
      EXPECT_GT(textPixels, 10);
      // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
      SelectObject(memory, previous);
      DeleteObject(bitmap);
      DeleteDC(memory);
      ReleaseDC(nullptr, screen);
    }
  }
}

TEST(SendToNames, DisplayNamesInEachOfTheShellsThreeForms) {
  ASSERT_TRUE(initOle());
  char out[MAX_PATH];
  STRRET wide = {};
  wide.uType = STRRET_WSTR;
  // The size of the literal is in bytes and includes the terminator: 10 characters of 2 bytes, 20
  // in all.
  wide.pOleStr = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof L"Wide name"));
  memcpy(wide.pOleStr, L"Wide name", sizeof L"Wide name");
  displayNameText(&wide, nullptr, out, sizeof out);
  EXPECT_STREQ(out, "Wide name");
  // displayNameText takes over the allocated string and clears the pointer. The test therefore
  // frees nothing itself and can reuse the struct for the long name below.
  EXPECT_EQ(wide.pOleStr, nullptr);

  // An item list that holds its name: the offset points into it.
  BYTE list[32] = {12, 0, 'x', 'x', 'I', 't', 'e', 'm', 0, 0, 0, 0, 0, 0};
  STRRET offset = {};
  offset.uType = STRRET_OFFSET;
  offset.uOffset = 4;
  displayNameText(&offset, reinterpret_cast<LPCITEMIDLIST>(list), out, sizeof out);
  EXPECT_STREQ(out, "Item");

  STRRET ansi = {};
  ansi.uType = STRRET_CSTR;
  strcpy(ansi.cStr, "Ansi name");
  displayNameText(&ansi, nullptr, out, sizeof out);
  EXPECT_STREQ(out, "Ansi name");

  // A name longer than a path is cut.
  std::wstring longName(400, L'n');
  wide.uType = STRRET_WSTR;
  wide.pOleStr = static_cast<LPWSTR>(CoTaskMemAlloc((longName.size() + 1) * sizeof(wchar_t)));
  memcpy(wide.pOleStr, longName.c_str(), (longName.size() + 1) * sizeof(wchar_t));
  displayNameText(&wide, nullptr, out, sizeof out);
  // 400 characters go into a buffer of MAX_PATH, 260, which leaves 259 and the terminator.
  EXPECT_EQ(std::string(out), std::string(MAX_PATH - 1, 'n'));
  shutdownOle();
}

}  // namespace

namespace {

bool makeShortcut(const std::string& link, const std::string& target) {
  IShellLinkA* shortcut = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&shortcut)))) {
    return false;
  }
  shortcut->SetPath(target.c_str());
  IPersistFile* file = nullptr;
  bool saved = false;
  if (SUCCEEDED(shortcut->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    wchar_t wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH);
    saved = SUCCEEDED(file->Save(wide, TRUE));
    file->Release();
  }
  shortcut->Release();
  return saved;
}

// The folder a shell drop target drops into, or "" when it names none.
std::string dropFolderOf(IDropTarget* target) {
  IPersistFolder2* persist = nullptr;
  if (!target || FAILED(target->QueryInterface(IID_IPersistFolder2, reinterpret_cast<void**>(&persist)))) return "";
  LPITEMIDLIST list = nullptr;
  char path[MAX_PATH] = "";
  if (SUCCEEDED(persist->GetCurFolder(&list))) SHGetPathFromIDListA(list, path);
  CoTaskMemFree(list);
  persist->Release();
  return path;
}

// The real shell folder of a path, as the user's Send To folder is one.
IShellFolder* shellFolderOf(const std::string& path) {
  IShellFolder* desktop = nullptr;
  IShellFolder* folder = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop))) return nullptr;
  wchar_t wide[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
  LPITEMIDLIST list = nullptr;
  if (SUCCEEDED(desktop->ParseDisplayName(nullptr, nullptr, wide, nullptr, &list, nullptr)) &&
      FAILED(desktop->BindToObject(list, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder)))) {
    folder = nullptr;
  }
  CoTaskMemFree(list);
  desktop->Release();
  return folder;
}

}  // namespace

// A shortcut to a folder hands the documents to that folder's drop target,
// not to the one of the Send To folder that holds the shortcut, which is
// what Wine's shell answers for a shortcut.
TEST_F(SendToMenu, AShortcutToAFolderDropsOnTheFolderItNames) {
  std::string named = makeScratchFolder("named folder");
  ASSERT_TRUE(makeShortcut(joinPath(sendTo, "Named.lnk"), named));
  IShellFolder* real = shellFolderOf(sendTo);
  ASSERT_NE(real, nullptr);
  setSendToFolder(real);
  HMENU popup = openSendTo();
  ASSERT_EQ(GetMenuItemCount(popup), 1);
  const SendToItem* item = sendToItemAt(popup, 0);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->attributes & SFGAO_LINK);
  EXPECT_EQ(GetSubMenu(popup, 0), nullptr) << "a target, not a submenu";
  IDropTarget* dropTarget = sendToDropTarget(*item);
  ASSERT_NE(dropTarget, nullptr);
  char expected[MAX_PATH] = "";
  GetLongPathNameA(named.c_str(), expected, sizeof expected);
  char found[MAX_PATH] = "";
  std::string folderOfDrop = dropFolderOf(dropTarget);
  GetLongPathNameA(folderOfDrop.c_str(), found, sizeof found);
  EXPECT_STRCASEEQ(found, expected) << folderOfDrop;
  dropTarget->Release();

  // Chosen from the popup, the send goes through without a message (under
  // Wine the folder's drop copies nothing).
  selectOnly({"http://www.beta.com/PAGE.HTM"});
  SetFocus(list());
  command(static_cast<int>(GetMenuItemID(popup, 0)));
  EXPECT_TRUE(recorder.calls().empty());
  clearSendToMenu(popup);
  setSendToFolder(&folder);
  real->Release();
}
