/*
 * Drives the main window's commands on list items and tree domains over a scratch copy of a small
 * cache: copying URLs, hiding, deleting, going to a document's domain and opening the context
 * menu. A test selects something in the tree or list, sends the command, then compares what the
 * window shows with the store's flags and lists, the clipboard, the files on disk or the calls the
 * recorder took down. The recorder must get its answers before the command runs, because the
 * command asks for them while it is running. Hiding directly through the store needs a refresh
 * before the views are read.
 */
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "actions/clipboard_text_win32.h"
#include "app/commands_win32.h"
#include "app/menus_win32.h"
#include "cache/hidden_lists.h"
#include "item_commands_fixture_win32.h"

namespace {

constexpr const char* kHome = "http://www.quorv.example/";
constexpr const char* kProducts = "http://www.quorv.example/products.html";
constexpr const char* kLogo = "http://www.quorv.example/logo.gif";

// The clipboard is shared by the whole desktop, so the lock is a member: it lives until the
// fixture is destroyed, which is after TearDown has emptied the clipboard.
class CopyUrlTest : public ItemCommandsTest {
 protected:
  void TearDown() override {
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
    ItemCommandsTest::TearDown();
  }
  std::string clipboard() { return clipboardTextOfOtherProcess(scratchFolder()); }
  SharedResourceLock clipboardLock_{kClipboardLock};
};

TEST_F(CopyUrlTest, TheSelectedUrlsGoToTheClipboardOnePerLineWithoutAClosingLineEnd) {
  selectDomain("www.quorv.example");
  ASSERT_EQ(listCount(), 3);
  struct Case {
    std::vector<std::string> selected;
  } cases[] = {{{kHome, kLogo, kProducts}}, {{kLogo}}};
  for (const Case& c : cases) {
    selectOnly(c.selected);
    command(IDM_COPY_URL);
    // In list order, whatever order the test selected them in.
    std::string expected;
    // The line end goes before each URL but the first, so two URLs a and b give "a\r\nb" and a
    // single one has no line end at all.
    for (const std::string& url : selectedUrls()) expected += (expected.empty() ? "" : "\r\n") + url;
    EXPECT_EQ(clipboard(), expected);
  }
  EXPECT_TRUE(recorder.calls().empty());
}

TEST_F(CopyUrlTest, ForADomainOfTheTreeItIsTheHostName) {
  focusDomain("www.quorv.example");
  command(IDM_COPY_URL);
  // The list still has items, but the focus is on the tree, and that decides what is copied.
  EXPECT_EQ(clipboard(), "www.quorv.example");
  // From the tree's menu on another domain: that one, not the selected one.
  dispatchCommand(frame(), IDM_COPY_URL, childNamed(rootItem(), "news.example"));
  EXPECT_EQ(clipboard(), "news.example");
  // The top-level folders have no URL: the clipboard stays as it was.
  SendMessageA(tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(rootItem()));
  // The text expected afterwards is the one copied before, so a command that emptied the clipboard
  // would fail here too.
  command(IDM_COPY_URL);
  EXPECT_EQ(clipboard(), "news.example");
}

TEST_F(CopyUrlTest, ABlockTheClipboardRefusesIsFreed) {
  // Nobody has opened the clipboard, so it takes no data.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, 16);
  ASSERT_NE(block, nullptr);
  EXPECT_FALSE(handBlockToClipboard(CF_TEXT, block));
  // GlobalFlags gives GMEM_INVALID_HANDLE for a handle that is no longer valid, which shows that
  // the refused block was freed and not left to the caller.
  EXPECT_EQ(GlobalFlags(block), static_cast<UINT>(GMEM_INVALID_HANDLE));
}

class HideTest : public ItemCommandsTest {
 protected:
  // Hidden documents must stay in the list here: selectOnly has to find kLogo after it was hidden.
  void adjustSettings(Settings& settings) override { settings.optionFlags |= settings_flags::kDisplayAll; }
  // The button's state bits fit in the low byte. An unknown button answers -1, which becomes 0xFF
  // and equals none of the expected states.
  BYTE toggleState() const { return static_cast<BYTE>(SendMessageA(frame().toolbar, TB_GETSTATE, IDM_HIDE_TOGGLE, 0)); }
  int hiddenFileCount() const {
    int count = 0;
    // Counts by walking the list, so a document entered twice would count twice. The cast is
    // needed because store() is not const.
    for (NamedItem* item : const_cast<HideTest*>(this)->store().hiddenFiles) {
      (void)item;
      ++count;
    }
    return count;
  }
};

TEST_F(HideTest, HideAddsOnlyTheVisibleAndTheToggleFollowsTheSelection) {
  selectDomain("www.quorv.example");
  ASSERT_TRUE(hideDocument(&store(), cacheDocument(kLogo)));
  refreshViews(kRefreshList);
  selectOnly({kHome, kLogo});
  // One hidden and one visible document make the toggle indeterminate; all hidden makes it
  // checked, none hidden plain enabled.
  EXPECT_EQ(toggleState(), TBSTATE_ENABLED | TBSTATE_INDETERMINATE);

  // Some hidden: the toggle hides them all, each listed once.
  command(IDM_HIDE_TOGGLE);
  EXPECT_TRUE(hasFlag(kHome, item_flags::kHidden));
  // Two and not three: kLogo was in the list already and must not be added again.
  EXPECT_EQ(hiddenFileCount(), 2);
  EXPECT_EQ(toggleState(), TBSTATE_ENABLED | TBSTATE_CHECKED);

  // All hidden: the toggle unhides them.
  command(IDM_HIDE_TOGGLE);
  EXPECT_FALSE(hasFlag(kHome, item_flags::kHidden));
  EXPECT_FALSE(hasFlag(kLogo, item_flags::kHidden));
  EXPECT_EQ(hiddenFileCount(), 0);
  EXPECT_EQ(toggleState(), TBSTATE_ENABLED);

  command(IDM_HIDE);
  command(IDM_UNHIDE);
  EXPECT_FALSE(hasFlag(kHome, item_flags::kHidden));
  EXPECT_EQ(hiddenFileCount(), 0);
}

TEST_F(HideTest, DomainsOfTheCacheRootHideButTheirDocumentsKeepTheirFlags) {
  focusDomain("news.example");
  Domain* news = cacheDomain("news.example");
  command(IDM_HIDE);
  EXPECT_TRUE(news->flags() & item_flags::kHidden);
  EXPECT_EQ(store().hiddenHosts.count(), 1);
  // Hiding a domain marks the domain and enters its host in hiddenHosts; the flags of its
  // documents are left alone.
  EXPECT_FALSE(hasFlag("http://news.example/today.html", item_flags::kHidden));
  EXPECT_EQ(SendMessageA(frame().toolbar, TB_GETSTATE, IDM_HIDE_TOGGLE, 0), TBSTATE_ENABLED | TBSTATE_CHECKED);
  command(IDM_HIDE_TOGGLE);
  EXPECT_FALSE(news->flags() & item_flags::kHidden);
  EXPECT_EQ(store().hiddenHosts.count(), 0);

  // The top-level folders cannot be hidden.
  SendMessageA(tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(rootItem()));
  command(IDM_HIDE);
  EXPECT_FALSE(store().cacheRoot.flags() & item_flags::kHidden);
  EXPECT_EQ(store().hiddenHosts.count(), 0);
}

// Wine's shell moves deleted files to the XDG trash of the prefix's HOME
// when it exists (otherwise it deletes them for good), and notes each
// file's former path in an info file.
class DeleteTest : public ItemCommandsTest {
 protected:
  void SetUp() override {
    ItemCommandsTest::SetUp();
    // Wine names the Unix HOME as \??\Z:\...
    char home[MAX_PATH] = "";
    ASSERT_GT(GetEnvironmentVariableA("WINEHOMEDIR", home, sizeof home), 4u);
    std::string folder = home + 4;
    // CreateDirectoryA makes one level at a time, so the parents come first. It fails harmlessly
    // for a folder that exists already.
    for (const char* part : {"\\.local", "\\share", "\\Trash"}) {
      folder += part;
      CreateDirectoryA(folder.c_str(), nullptr);
    }
    trash_ = folder;
    // Kept from before any command runs, for expectIndexUnchanged to compare byte for byte; an
    // empty read would make that comparison worthless.
    indexBytes_ = readTestFile(cacheFile("FAT.DB"));
    ASSERT_FALSE(indexBytes_.empty());
  }
  void TearDown() override {
    // The key state belongs to the thread and outlasts a test, so Shift is released here whatever
    // the test did.
    setShiftKey(false);
    emptyTrashOf(cacheDirectory());
    ItemCommandsTest::TearDown();
  }

  // Changes the calling thread's own key table, which GetKeyState reads; the high bit, 0x80, means
  // that the key is down. No key message is sent.
  static void setShiftKey(bool down) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    SetKeyboardState(keys);
  }

  // The Unix path Wine's trash notes for a path of drive Z:.
  static std::string unixPathOf(const std::string& windowsPath) {
    // Drops the drive, so Z:\tmp\a.htm becomes /tmp/a.htm.
    std::string path = windowsPath.substr(2);
    for (char& c : path) {
      if (c == '\\') c = '/';
    }
    return path;
  }
  // The names of the trash's info files whose noted path starts so.
  std::vector<std::string> trashInfosFor(const std::string& windowsPath) const {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((trash_ + "\\info\\*.trashinfo").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      // The noted paths are percent-encoded, a space as %20, and the cache folder's name has a
      // space, so the text is decoded before it is searched.
      std::string info = unescape(readTestFile(trash_ + "\\info\\" + found.cFileName));
      if (info.find("Path=" + unixPathOf(windowsPath)) != std::string::npos) names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
  }
  // The line end closes the noted path, so only this very file matches and not one whose name
  // merely begins the same way.
  bool trashHolds(const std::string& windowsPath) const { return !trashInfosFor(windowsPath + "\n").empty(); }
  // Takes what this test put in the trash out again.
  void emptyTrashOf(const std::string& folder) const {
    // The closing backslash keeps the match inside this folder; a neighbour whose name only starts
    // alike is left in the trash.
    for (const std::string& info : trashInfosFor(folder + "\\")) {
      // The trashed file bears the info file's name without its ending: a.htm.trashinfo belongs to
      // files\a.htm. It is taken from there because the trash may have renamed the file.
      std::string file = info.substr(0, info.size() - strlen(".trashinfo"));
      DeleteFileA((trash_ + "\\files\\" + file).c_str());
      DeleteFileA((trash_ + "\\info\\" + info).c_str());
    }
  }
  static std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      // In "%20b" the digits 20 become a space and i moves past them to b. A percent sign without
      // two characters after it is copied as it stands.
      if (text[i] == '%' && i + 2 < text.size()) {
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += text[i];
      }
    }
    return out;
  }

  std::vector<RecordedCall> operations() const { return recorder.callsOf("fileOperation"); }
  void expectIndexUnchanged() { EXPECT_EQ(readTestFile(cacheFile("FAT.DB")), indexBytes_); }

  std::string trash_;
  std::string indexBytes_;
};

TEST_F(DeleteTest, TheSelectedFilesGoToTheRecycleBinOrWithShiftForGood) {
  selectDomain("www.quorv.example");
  struct Case {
    const char* url;
    const char* file;
    bool shift;
  } cases[] = {{kHome, "M0000001.HTM", false}, {kLogo, "M0000003.GIF", true}};
  recorder.answerFileOperationsWith(IDYES);
  for (const Case& c : cases) {
    selectOnly({c.url});
    setShiftKey(c.shift);
    command(IDM_DELETE);
    setShiftKey(false);
    ASSERT_FALSE(operations().empty());
    const RecordedCall operation = operations().back();
    EXPECT_EQ(operation.data, static_cast<ULONG_PTR>(FO_DELETE));
    // FOF_ALLOWUNDO is what sends the files to the recycle bin; with Shift no flag is set and the
    // shell deletes for good.
    EXPECT_EQ(operation.style, c.shift ? 0u : static_cast<UINT>(FOF_ALLOWUNDO));
    EXPECT_EQ(operation.window, window);
    EXPECT_EQ(operation.files, std::vector<std::string>{cacheFile(c.file)});
    EXPECT_FALSE(exists(cacheFile(c.file))) << c.file;
    EXPECT_EQ(trashHolds(cacheFile(c.file)), !c.shift) << c.file;
    EXPECT_TRUE(hasFlag(c.url, item_flags::kDeleted));
    EXPECT_LT(indexOfUrl(c.url), 0) << "a deleted document leaves the list";
  }
  EXPECT_EQ(recorder.confirmations().size(), 2u);
  EXPECT_TRUE(exists(cacheFile("M0000002.HTM")));
  expectIndexUnchanged();
}

TEST_F(DeleteTest, AnsweringNoChangesNothing) {
  selectDomain("www.quorv.example");
  selectOnly({kHome, kProducts});
  recorder.answerFileOperationsWith(IDNO);
  command(IDM_DELETE);
  ASSERT_EQ(operations().size(), 1u);
  // In list order: by title, "Products" before "Quorv home".
  EXPECT_EQ(operations()[0].files, (std::vector<std::string>{cacheFile("M0000002.HTM"), cacheFile("M0000001.HTM")}));
  EXPECT_FALSE(recorder.confirmations().empty());
  EXPECT_TRUE(exists(cacheFile("M0000001.HTM")));
  EXPECT_TRUE(exists(cacheFile("M0000002.HTM")));
  EXPECT_FALSE(hasFlag(kHome, item_flags::kDeleted));
  EXPECT_EQ(listCount(), 3);
  expectIndexUnchanged();
}

TEST_F(DeleteTest, ADomainLosesEveryFileHiddenOnesIncludedButNoneTwice) {
  selectDomain("www.quorv.example");
  ASSERT_TRUE(hideDocument(&store(), cacheDocument(kLogo)));
  refreshViews(kRefreshList);
  recorder.answerFileOperationsWith(IDYES);
  // Deleting this one first means the domain's own operation must name two files, not three.
  selectOnly({kHome});
  command(IDM_DELETE);

  focusDomain("www.quorv.example");
  command(IDM_DELETE);
  ASSERT_EQ(operations().size(), 2u);
  // In the domain's order, by URL: logo.gif before products.html.
  EXPECT_EQ(operations()[1].files, (std::vector<std::string>{cacheFile("M0000003.GIF"), cacheFile("M0000002.HTM")}));
  for (const char* url : {kHome, kProducts, kLogo}) EXPECT_TRUE(hasFlag(url, item_flags::kDeleted)) << url;
  EXPECT_FALSE(exists(cacheFile("M0000003.GIF")));
  expectIndexUnchanged();
}

// Entries whose file is the index itself (by another spelling too) are
// never handed to the shell.
TEST_F(DeleteTest, TheIndexIsNeverDeleted) {
  recorder.answerFileOperationsWith(IDYES);
  focusDomain("index.example");
  ASSERT_EQ(cacheDomain("index.example")->count(), 2);
  command(IDM_DELETE);
  selectDomain("index.example");
  selectOnly({"http://index.example/one", "http://index.example/two"});
  command(IDM_DELETE);
  // Neither way in, by the whole domain or by its selected documents, may reach the shell, even
  // though the recorder would have said yes.
  EXPECT_TRUE(operations().empty());
  EXPECT_FALSE(hasFlag("http://index.example/one", item_flags::kDeleted));
  expectIndexUnchanged();
}

class GoToDomainTest : public ItemCommandsTest {};

TEST_F(GoToDomainTest, FromTheSearchResultsItLeadsToTheDocumentsOwnDomain) {
  Document* products = cacheDocument(kProducts);
  // Puts the document into the results by hand, without running a Find; the same Document then
  // belongs to both branches of the tree.
  ASSERT_GE(insertDocument(&store().searchResults, products), 0);
  refreshViews(kRefreshSearchResults);
  HTREEITEM results = TreeView_GetNextSibling(tree(), rootItem());
  ASSERT_NE(results, nullptr);
  HTREEITEM found = childNamed(results, "www.quorv.example");
  ASSERT_NE(found, nullptr);
  TreeView_SelectItem(tree(), found);
  // One document here against three in the cache's own domain, so the count tells which of the two
  // is shown.
  ASSERT_EQ(listCount(), 1);
  selectOnly({kProducts});

  command(IDM_GO_TO_DOMAIN);
  EXPECT_EQ(TreeView_GetSelection(tree()), childNamed(rootItem(), "www.quorv.example"));
  EXPECT_EQ(listCount(), 3);
  int item = indexOfUrl(kProducts);
  EXPECT_EQ(selectedUrls(), std::vector<std::string>{kProducts});
  EXPECT_EQ(SendMessageA(list(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), item);

  // In its own domain already, the command is not enabled and does nothing.
  selectOnly({kHome});
  command(IDM_GO_TO_DOMAIN);
  EXPECT_EQ(selectedUrls(), std::vector<std::string>{kHome});
}

class KeyboardMenuTest : public ItemCommandsTest {
 protected:
  std::vector<RecordedCall> menus() const { return recorder.callsOf("popupMenu"); }
  POINT clientCorner(HWND pane) const {
    POINT corner = {0, 0};
    ClientToScreen(pane, &corner);
    return corner;
  }
};

TEST_F(KeyboardMenuTest, ShiftF10OpensTheFocusedPanesMenuAtItsCorner) {
  const ContextMenus& shown = contextMenus();
  selectDomain("www.quorv.example");
  selectOnly({kHome});
  command(IDM_CONTEXT_MENU);
  // Clears the selection but leaves the focus on the list, so the next menu is the background's.
  selectOnly({});
  command(IDM_CONTEXT_MENU);
  // From the tree, the chosen command comes back for the selected domain.
  recorder.chooseFromMenus(IDM_HIDE);
  focusDomain("news.example");
  command(IDM_CONTEXT_MENU);
  // The menu is opened without TPM_RETURNCMD, so the choice arrives as a message; it has to be
  // handled before the hidden flag is checked below.
  drainMessages();

  ASSERT_EQ(menus().size(), 3u);
  struct Expected {
    HMENU menu;
    HWND pane;
  } expected[] = {{shown.listItem, list()}, {shown.listBackground, list()}, {shown.tree, tree()}};
  for (size_t i = 0; i < 3; ++i) {
    const RecordedCall menu = menus()[i];
    EXPECT_EQ(reinterpret_cast<HMENU>(menu.data), expected[i].menu) << i;
    EXPECT_EQ(menu.style & (TPM_RIGHTBUTTON | TPM_RETURNCMD), static_cast<UINT>(TPM_RIGHTBUTTON)) << i;
    EXPECT_EQ(menu.window, window);
    POINT corner = clientCorner(expected[i].pane);
    EXPECT_EQ(menu.point.x, corner.x) << i;
    EXPECT_EQ(menu.point.y, corner.y) << i;
  }
  EXPECT_TRUE(cacheDomain("news.example")->flags() & item_flags::kHidden);
}

}  // namespace
