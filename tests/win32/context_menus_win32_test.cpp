// The context menus of the two panes in the real main window: which menu
// opens, how it is prepared, and where the chosen command goes. The menus
// are answered by the recorder, so none ever waits for a click.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/menus_win32.h"
#include "app/modal_calls_win32.h"
#include "app/settings.h"
#include "real_input_win32.h"
#include "resource.h"
#include "views/domain_order.h"
#include "views_fixture_win32.h"

class ContextMenuTest : public ViewsTest {
 protected:
  // Puts the cursor on a point of the control and lets a posted message
  // carry it: a right click reads where it happened from GetMessagePos.
  void pointAt(HWND control, POINT at) {
    POINT screen = at;
    ClientToScreen(control, &screen);
    SetCursorPos(screen.x, screen.y);
    PostMessageA(control, WM_NULL, 0, 0);
    drainMessages();
  }

  void rightClick(HWND control, int id) {
    NMHDR header = {control, static_cast<UINT_PTR>(id), static_cast<UINT>(NM_RCLICK)};
    SendMessageA(window, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&header));
    // A menu that posts its command: the command arrives as the user's would.
    drainMessages();
  }

  // Right-clicks the middle of a tree item's text.
  void rightClickTreeItem(HTREEITEM item) {
    RECT text = {};
    ASSERT_TRUE(TreeView_GetItemRect(tree(), item, &text, TRUE));
    pointAt(tree(), POINT{(text.left + text.right) / 2, (text.top + text.bottom) / 2});
    rightClick(tree(), kDomainTreeId);
  }

  // The menus shown so far.
  std::vector<const RecordedCall*> shownMenus() const {
    std::vector<const RecordedCall*> menus;
    for (const RecordedCall& call : recorder.calls()) {
      if (call.kind == "popupMenu") menus.push_back(&call);
    }
    return menus;
  }

  static const RecordedMenuItem* itemOf(const RecordedCall& menu, UINT id) {
    for (const RecordedMenuItem& item : menu.menuItems) {
      if (item.id == id) return &item;
    }
    return nullptr;
  }
  static bool isGrayed(const RecordedCall& menu, UINT id) {
    const RecordedMenuItem* item = itemOf(menu, id);
    return item && (item->state & MFS_GRAYED);
  }
};

// The tree's menu speaks of the item under the cursor, whatever is selected:
// Hide applies to a domain of the cache root, never to the root itself.
TEST_F(ContextMenuTest, TheTreeMenuIsPreparedForTheItemUnderTheCursor) {
  selectCacheRoot();
  HTREEITEM zoo = childNamed(rootItem(), "www.zoo.com");
  ASSERT_NE(zoo, nullptr);
  rightClickTreeItem(zoo);
  ASSERT_EQ(shownMenus().size(), 1u);
  const RecordedCall& onDomain = *shownMenus()[0];
  EXPECT_EQ(onDomain.data, reinterpret_cast<ULONG_PTR>(contextMenus().tree));
  EXPECT_TRUE(onDomain.style & TPM_RETURNCMD);
  ASSERT_NE(itemOf(onDomain, IDM_HIDE), nullptr);
  EXPECT_FALSE(isGrayed(onDomain, IDM_HIDE));
  EXPECT_EQ(selectedText(), itemText(tree(), rootItem())) << "the selection stays where it was";

  selectDomain("www.zoo.com");
  rightClickTreeItem(rootItem());
  ASSERT_EQ(shownMenus().size(), 2u);
  EXPECT_TRUE(isGrayed(*shownMenus()[1], IDM_HIDE));
  EXPECT_EQ(selectedText(), "www.zoo.com");
}

// A command chosen from the tree's menu is carried out; a dismissed menu
// changes nothing; a click beside every item opens no menu.
TEST_F(ContextMenuTest, TheTreeMenuCarriesOutTheChosenCommand) {
  ASSERT_NE(programSettings().domainSortMode, domain_sort::kNewestFirst);
  HTREEITEM zoo = childNamed(rootItem(), "www.zoo.com");
  ASSERT_NE(zoo, nullptr);
  int32_t before = programSettings().domainSortMode;
  rightClickTreeItem(zoo);
  EXPECT_EQ(programSettings().domainSortMode, before) << "dismissed";

  recorder.chooseFromMenus(IDM_SORT_DOMAINS_BY_DATE);
  rightClickTreeItem(zoo);
  EXPECT_EQ(programSettings().domainSortMode, domain_sort::kNewestFirst);
  EXPECT_EQ(childTexts(rootItem()).front(), "images.alpha.com");

  size_t shown = shownMenus().size();
  RECT client = {};
  GetClientRect(tree(), &client);
  pointAt(tree(), POINT{client.right - 2, client.bottom - 2});
  rightClick(tree(), kDomainTreeId);
  EXPECT_EQ(shownMenus().size(), shown);
}

// The list offers the item menu, with Open in bold, while documents are
// selected, and the background menu otherwise; their commands reach the
// main window as the user's would.
TEST_F(ContextMenuTest, TheListMenuFollowsTheSelection) {
  selectDomain("www.zoo.com");
  ASSERT_GT(listCount(), 0);
  SetFocus(list());
  setSelected(0, true);
  rightClick(list(), kDocumentListId);
  ASSERT_EQ(shownMenus().size(), 1u);
  const RecordedCall& onItem = *shownMenus()[0];
  EXPECT_EQ(onItem.data, reinterpret_cast<ULONG_PTR>(contextMenus().listItem));
  ASSERT_NE(itemOf(onItem, IDM_OPEN), nullptr);
  EXPECT_TRUE(itemOf(onItem, IDM_OPEN)->state & MFS_DEFAULT);
  EXPECT_FALSE(isGrayed(onItem, IDM_OPEN));

  setSelected(0, false);
  ASSERT_TRUE(programSettings().optionFlags & settings_flags::kDetailsView);
  recorder.chooseFromMenus(IDM_LIST);
  rightClick(list(), kDocumentListId);
  ASSERT_EQ(shownMenus().size(), 2u);
  const RecordedCall& onBackground = *shownMenus()[1];
  EXPECT_EQ(onBackground.data, reinterpret_cast<ULONG_PTR>(contextMenus().listBackground));
  ASSERT_NE(itemOf(onBackground, IDM_DETAILS), nullptr);
  EXPECT_TRUE(itemOf(onBackground, IDM_DETAILS)->state & MFS_CHECKED);
  EXPECT_FALSE(programSettings().optionFlags & settings_flags::kDetailsView) << "IDM_LIST was carried out";
}

namespace {

// The system's own popup menu, as the user sees it: once it is up, the
// states of its items are read and its item is chosen by its mnemonic key.
struct OpenMenu {
  HMENU menu = nullptr;
  std::vector<UINT> states;
  static OpenMenu* current;

  static BOOL WINAPI track(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect) {
    current->menu = menu;
    UINT_PTR timer = SetTimer(nullptr, 0, 50, look);
    BOOL result = TrackPopupMenu(menu, flags, x, y, reserved, owner, rect);
    KillTimer(nullptr, timer);
    return result;
  }
  static void CALLBACK look(HWND, UINT, UINT_PTR timer, DWORD) {
    if (!current->states.empty() || !FindWindowA("#32768", nullptr)) return;
    for (UINT command : {IDM_COPY_URL, IDM_HIDE, IDM_UNHIDE, IDM_DELETE}) {
      current->states.push_back(GetMenuState(current->menu, command, MF_BYCOMMAND) & MF_GRAYED);
    }
    KillTimer(nullptr, timer);
    pressKey('H');
  }
};

OpenMenu* OpenMenu::current = nullptr;

}  // namespace

// A real right click on a domain while the list has the focus, in the
// system's real menu: the menu is worked out for the domain, whatever the
// focus and the selection, and its command acts on it.
TEST_F(ContextMenuTest, ARightClickOnATreeItemGivesItsMenuWhereverTheFocusIs) {
  selectCacheRoot();
  HTREEITEM zoo = childNamed(rootItem(), "www.zoo.com");
  ASSERT_NE(zoo, nullptr);
  SetForegroundWindow(window);
  drainMessages();
  SetFocus(list());
  drainMessages();
  ASSERT_EQ(GetFocus(), list());
  RECT text = {};
  ASSERT_TRUE(TreeView_GetItemRect(tree(), zoo, &text, TRUE));
  POINT at = {(text.left + text.right) / 2, (text.top + text.bottom) / 2};
  ClientToScreen(tree(), &at);
  OpenMenu open;
  OpenMenu::current = &open;
  const ModalCalls recorded = modalCalls();
  ModalCalls calls = recorded;
  calls.trackPopupMenu = OpenMenu::track;
  setModalCalls(&calls);
  sendMouse(at, 0);
  sendMouse(at, MOUSEEVENTF_RIGHTDOWN);
  sendMouse(at, MOUSEEVENTF_RIGHTUP);
  bool hidden = pumpUntil(5000, [&] { return cacheDomain("www.zoo.com")->hasFlags(item_flags::kHidden); });
  drainMessages();
  setModalCalls(&recorded);
  OpenMenu::current = nullptr;
  EXPECT_EQ(open.menu, contextMenus().tree);
  EXPECT_EQ(open.states, (std::vector<UINT>{0, 0, MF_GRAYED, 0})) << "Copy URL, Hide, Unhide, Delete";
  EXPECT_TRUE(hidden) << "Hide acted on the domain";
  EXPECT_EQ(selectedText(), itemText(tree(), rootItem()));
}

// The context-menu key, pressed as the user presses it, opens the menu of
// the pane with the focus as Shift+F10 does: at the pane's top-left corner.
TEST_F(ContextMenuTest, TheContextMenuKeyOpensThePaneMenuAsShiftF10Does) {
  selectDomain("www.zoo.com");
  ASSERT_GT(listCount(), 0);
  setSelected(0, true);
  SetForegroundWindow(window);
  struct Case {
    HWND pane;
    HMENU menu;
  };
  const Case cases[] = {{list(), contextMenus().listItem}, {tree(), contextMenus().tree}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pane == list() ? "list" : "tree");
    SetFocus(c.pane);
    size_t before = shownMenus().size();
    pressKey(VK_APPS);
    pumpUntil(3000, [&] { return shownMenus().size() > before; });
    // Let a second menu for the same key show itself, if there were one.
    pumpUntil(200, [] { return false; });
    ASSERT_EQ(shownMenus().size(), before + 1);
    const RecordedCall& shown = *shownMenus().back();
    EXPECT_EQ(shown.data, reinterpret_cast<ULONG_PTR>(c.menu));
    POINT corner = {0, 0};
    ClientToScreen(c.pane, &corner);
    EXPECT_EQ(shown.point.x, corner.x);
    EXPECT_EQ(shown.point.y, corner.y);
  }
}
