/*
 * Drives the program's main window with commands, notifications and progress messages, then reads
 * back what a user would see: menu ticks and graying, status bar text, toolbar buttons, pane
 * positions and focus. The window, the recorder of message boxes and help calls, and the registry
 * that receives the saved settings come from the MainWindowTest fixture. Menu states are read
 * after a WM_INITMENU sent by hand, whereas toolbar states are read directly after a command or a
 * focus change. Settings are saved on exit or session end once start-up is marked complete, so the
 * tests that set that mark clear it again at their end.
 */
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "app/dialog_help_win32.h"
#include "app/menus_win32.h"
#include "app/settings_registry_win32.h"
#include "app/work_messages_win32.h"
#include "desktop_input_lock_win32.h"
#include "main_window_fixture_win32.h"
#include "resource.h"
#include "test_window_class_win32.h"
#include "views/listtip_win32.h"

namespace {

using MainWindowCommands = MainWindowTest;

// In simple mode the status bar answers for any part with its simple text
// (Wine gives nothing for part 255).
std::string simpleStatusText(HWND statusBar) {
  // The buffer starts zeroed, so a status bar that writes nothing gives an empty string, the
  // result expected for an item without help text.
  char text[256] = {};
  SendMessageA(statusBar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  return text;
}

// Reads from the string table of the running test executable. A missing id leaves the zeroed
// buffer alone and gives an empty string, so two missing strings would compare equal; callers
// therefore also check that the text is not empty. Text beyond 255 characters is cut.
std::string loadedString(int id) {
  char text[256] = {};
  LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
  return text;
}

// MF_BYCOMMAND also searches the popups below `menu`, so passing the menu bar is enough. For a
// command found nowhere GetMenuState returns -1, which has all bits set, and both helpers then
// answer true; an expectation of false thus also shows that the item exists.
bool isChecked(HMENU menu, int command) { return (GetMenuState(menu, command, MF_BYCOMMAND) & MF_CHECKED) != 0; }
bool isGrayed(HMENU menu, int command) { return (GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED) != 0; }

TEST_F(MainWindowCommands, MenuBarKeepsFivePopupsAndSharesSendTo) {
  HMENU bar = GetMenu(window);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetMenuItemCount(bar), 5);
  const ContextMenus& menus = contextMenus();
  ASSERT_NE(menus.sendTo, nullptr);
  HMENU filePopup = GetSubMenu(bar, 0);
  // Positions count from zero and include separators, so 4 is the fifth entry in both menus. Equal
  // handles prove that the File popup and the list's context menu hold the same popup, not two
  // copies that would have to be kept alike.
  EXPECT_EQ(GetSubMenu(filePopup, 4), menus.sendTo);
  EXPECT_EQ(GetSubMenu(menus.listItem, 4), menus.sendTo);
  char text[64] = {};
  GetMenuStringA(filePopup, 4, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "Se&nd To");
  // GetMenuItemID gives -1 for an entry that opens a popup, so these two lines also show that the
  // first entries are plain commands.
  EXPECT_EQ(GetMenuItemID(menus.tree, 0), static_cast<UINT>(IDM_COPY_URL));
  EXPECT_EQ(GetMenuItemID(menus.listItem, 0), static_cast<UINT>(IDM_OPEN));
  EXPECT_NE(GetSubMenu(menus.listBackground, 0), nullptr);
}

TEST_F(MainWindowCommands, MenuHelpShowsInTheSimpleStatusBar) {
  HMENU bar = GetMenu(window);
  HMENU view = GetSubMenu(bar, 2);
  const ContextMenus& menus = contextMenus();
  struct Case {
    const char* what;
    HMENU menu;
    // A command id for a plain item, but a zero-based position within `menu` when flags has
    // MF_POPUP, as in the real WM_MENUSELECT. For example, item 4 of the bar is its fifth popup.
    UINT item;
    UINT flags;
    int stringId;  // 0: no text
  };
  const Case cases[] = {
      {"a command", view, IDM_TOOLBAR, MF_STRING, IDS_HELP_TOOLBAR},
      {"the File popup", bar, 0, MF_POPUP, IDS_HELP_FILE_MENU},
      {"the View popup", bar, 2, MF_POPUP, IDS_HELP_VIEW_MENU},
      {"the ? popup", bar, 4, MF_POPUP, IDS_HELP_HELP_MENU},
      {"Sort Domains in View", view, 12, MF_POPUP, IDS_HELP_SORT_DOMAINS_MENU},
      {"Sort Documents in View", view, 13, MF_POPUP, IDS_HELP_SORT_DOCUMENTS_MENU},
      {"Sort Domains in the tree menu", menus.tree, 6, MF_POPUP, IDS_HELP_SORT_DOMAINS_MENU},
      {"Send To in File", GetSubMenu(bar, 0), 4, MF_POPUP, IDS_HELP_SEND_TO_MENU},
      {"Exit", GetSubMenu(bar, 0), IDM_EXIT, MF_STRING, IDS_HELP_EXIT},
      {"the system Close", GetSystemMenu(window, FALSE), SC_CLOSE, MF_STRING | MF_SYSMENU, IDS_HELP_EXIT},
      {"the system Move", GetSystemMenu(window, FALSE), SC_MOVE, MF_STRING | MF_SYSMENU, IDS_HELP_MOVE},
      {"a Send To target", menus.sendTo, IDM_SEND_TO_FIRST + 3, MF_STRING, 0},
      {"the Hide button's command", menus.listItem, IDM_HIDE_TOGGLE, MF_STRING, IDS_HELP_HIDE_TOGGLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The low word carries the item and the high word the flags. The lParam names the menu that
    // holds the item, which is needed to tell position 4 of the bar from position 4 of the File
    // popup.
    SendMessageA(window, WM_MENUSELECT, MAKEWPARAM(c.item, c.flags), reinterpret_cast<LPARAM>(c.menu));
    EXPECT_TRUE(SendMessageA(frame().statusBar, SB_ISSIMPLE, 0, 0));
    EXPECT_TRUE(frame().menuHelpShowing);
    EXPECT_EQ(simpleStatusText(frame().statusBar), c.stringId ? loadedString(c.stringId) : std::string());
    // Without this check a string missing from the resources would pass, because both sides of the
    // comparison above would be empty.
    if (c.stringId) {
      EXPECT_FALSE(loadedString(c.stringId).empty());
    }
  }
  // Flags of 0xFFFF with a null menu are how Windows reports that the menu has closed; the status
  // bar must then leave simple mode.
  SendMessageA(window, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_FALSE(SendMessageA(frame().statusBar, SB_ISSIMPLE, 0, 0));
  EXPECT_FALSE(frame().menuHelpShowing);
}

TEST_F(MainWindowCommands, MenuHelpAndProgressBarTakeTurns) {
  SendMessageA(window, WM_WORK_BEGIN, 1, 40);
  SendMessageA(window, WM_WORK_STEP, 1, 0);
  ASSERT_TRUE(IsWindowVisible(frame().progressBar));
  SendMessageA(window, WM_MENUSELECT, MAKEWPARAM(IDM_EXIT, MF_STRING),
               reinterpret_cast<LPARAM>(GetSubMenu(GetMenu(window), 0)));
  EXPECT_FALSE(IsWindowVisible(frame().progressBar));
  // This step arrives while menu help covers the progress bar. It must still count: one step
  // before the menu and one during it make the position 2 that is expected below.
  SendMessageA(window, WM_WORK_STEP, 1, 0);
  SendMessageA(window, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_TRUE(IsWindowVisible(frame().progressBar));
  // The position is awaited for up to 2000 ms while messages are pumped, so it need not be reached
  // the moment the menu closes.
  EXPECT_TRUE(pumpUntil(2000, [this] { return SendMessageA(frame().progressBar, PBM_GETPOS, 0, 0) == 2; }));
}

TEST_F(MainWindowCommands, ASearchThatFindsNothingSaysSoOnlyToTheUserAtTheWindow) {
  // The user at the window.
  SetForegroundWindow(window);
  // The message depends on who has the foreground, so the test stops here if the window did not
  // get it.
  ASSERT_EQ(GetForegroundWindow(), window);
  SendMessageA(window, WM_WORK_BEGIN, 2, 3);
  EXPECT_TRUE(frame().progressActive);
  // Work of kind 2 ending with 0 in lParam is the search without a result. The same ending for
  // kind 1 stays silent, as PreparingEndsWithoutAMessage checks.
  SendMessageA(window, WM_WORK_END, 2, 0);
  EXPECT_FALSE(frame().progressActive);
  ASSERT_EQ(recorder.calls().size(), 1u);
  EXPECT_EQ(recorder.calls()[0].text, "No matching documents found!");
  EXPECT_EQ(recorder.calls()[0].style, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_EQ(recorder.calls()[0].window, window);

  // The user in another program's window.
  TestWindowClass otherClass("ZevoTestOtherProgram", DefWindowProcA);
  HWND other = CreateWindowExA(0, otherClass.name(), "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 700, 500, 200, 100,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  SetForegroundWindow(other);
  EXPECT_EQ(GetForegroundWindow(), other);
  SendMessageA(window, WM_WORK_BEGIN, 2, 3);
  SendMessageA(window, WM_WORK_END, 2, 0);
  // The recorder keeps its calls for the whole test, so a count still at 1 means that the second
  // search added none.
  EXPECT_EQ(recorder.calls().size(), 1u) << "no second message";
  DestroyWindow(other);
}

TEST_F(MainWindowCommands, PreparingEndsWithoutAMessage) {
  SendMessageA(window, WM_WORK_BEGIN, 1, 3);
  SendMessageA(window, WM_WORK_RUNNING, 1, 0);
  SendMessageA(window, WM_WORK_END, 1, 0);
  EXPECT_FALSE(frame().progressActive);
  EXPECT_TRUE(recorder.calls().empty());
}

TEST_F(MainWindowCommands, HeldToolbarButtonShowsItsHelp) {
  NMTOOLBARA held = {};
  held.hdr.hwndFrom = frame().toolbar;
  // The id appears both here and in the wParam of WM_NOTIFY, as a real toolbar would send it.
  held.hdr.idFrom = 101;
  held.hdr.code = TBN_BEGINDRAG;
  held.iItem = IDM_REFRESH;
  SendMessageA(window, WM_NOTIFY, 101, reinterpret_cast<LPARAM>(&held));
  EXPECT_TRUE(SendMessageA(frame().statusBar, SB_ISSIMPLE, 0, 0));
  EXPECT_EQ(simpleStatusText(frame().statusBar), loadedString(IDS_HELP_REFRESH));
  held.hdr.code = TBN_ENDDRAG;
  SendMessageA(window, WM_NOTIFY, 101, reinterpret_cast<LPARAM>(&held));
  EXPECT_FALSE(SendMessageA(frame().statusBar, SB_ISSIMPLE, 0, 0));
}

TEST_F(MainWindowCommands, ToolbarHasTheTableButtonsAndTheirTooltips) {
  // TB_BUTTONCOUNT counts separators as well as buttons.
  EXPECT_EQ(SendMessageA(frame().toolbar, TB_BUTTONCOUNT, 0, 0), 26);
  struct Case {
    int command;
    int tipId;  // 0: the command has no button
  };
  const Case cases[] = {{IDM_OPEN, IDS_TIP_OPEN},
                        {IDM_COPY_URL, IDS_TIP_COPY_URL},
                        {IDM_HIDE_TOGGLE, IDS_TIP_HIDE},
                        {IDM_DETAILS, IDS_TIP_DETAILS},
                        {IDM_REFRESH, IDS_TIP_REFRESH},
                        {IDM_QUICK_VIEW, 0},
                        {IDM_EXIT, 0},
                        {0, 0}};
  HWND tooltips = reinterpret_cast<HWND>(SendMessageA(frame().toolbar, TB_GETTOOLTIPS, 0, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The request starts zeroed, so a null lpszText afterwards means that no text was supplied for
    // the command.
    NMTTDISPINFOA request = {};
    request.hdr.hwndFrom = tooltips;
    request.hdr.idFrom = c.command;
    request.hdr.code = TTN_NEEDTEXTA;
    SendMessageA(window, WM_NOTIFY, c.command, reinterpret_cast<LPARAM>(&request));
    if (c.tipId) {
      EXPECT_EQ(request.hinst, GetModuleHandleA(nullptr));
      // The answer is a resource id packed into the pointer, to be loaded from hinst by the
      // tooltip control. The pointers are compared as values; lpszText must not be read as a
      // string here.
      EXPECT_EQ(request.lpszText, MAKEINTRESOURCEA(c.tipId));
      EXPECT_FALSE(loadedString(c.tipId).empty());
    } else {
      EXPECT_EQ(request.lpszText, nullptr);
    }
  }
}

TEST_F(MainWindowCommands, ToolbarTooltipControlReadsTheText) {
  HWND tooltips = reinterpret_cast<HWND>(SendMessageA(frame().toolbar, TB_GETTOOLTIPS, 0, 0));
  ASSERT_NE(tooltips, nullptr);
  char text[80] = {};
  TOOLINFOA tool = {};
  tool.cbSize = sizeof tool;
  // A tool is found by its window and id together; for a toolbar's buttons these are the toolbar
  // and the button's command id.
  tool.hwnd = frame().toolbar;
  tool.uId = IDM_SAVE_AS;
  tool.lpszText = text;
  SendMessageA(tooltips, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
  EXPECT_STREQ(text, "Save As");
}

TEST_F(MainWindowCommands, ViewTogglesFlipTheBarsAndTheirTicks) {
  struct Case {
    int command;
    uint32_t flag;
    // The window whose visibility follows the flag, or null when there is none to check.
    HWND shown;
  };
  const Case cases[] = {{IDM_TOOLBAR, settings_flags::kShowToolbar, frame().toolbar},
                        {IDM_STATUS_BAR, settings_flags::kShowStatusBar, frame().statusBar},
                        {IDM_DESCRIPTION_BAR, settings_flags::kShowDescriptionBar, frame().leftBar},
                        {IDM_LISTTIPS, settings_flags::kShowListtips, nullptr}};
  HMENU bar = GetMenu(window);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    uint32_t before = programSettings().optionFlags;
    // The sequence below switches off first and on second, so it needs the flag set at the start.
    ASSERT_NE(before & c.flag, 0u);
    command(c.command);
    // Comparing the whole flag word also shows that the command changed no other option.
    EXPECT_EQ(programSettings().optionFlags, before & ~c.flag);
    if (c.shown) {
      EXPECT_FALSE(IsWindowVisible(c.shown));
    }
    // Windows sends WM_INITMENU when a user opens the menu. No menu is opened here, so it is sent
    // by hand to bring the ticks up to date before they are read.
    SendMessageA(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    EXPECT_FALSE(isChecked(bar, c.command));
    command(c.command);
    EXPECT_EQ(programSettings().optionFlags, before);
    if (c.shown) {
      EXPECT_TRUE(IsWindowVisible(c.shown));
    }
    SendMessageA(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    EXPECT_TRUE(isChecked(bar, c.command));
  }
}

TEST_F(MainWindowCommands, ListtipsCommandAttachesAndDetachesBothPanes) {
  // A pane without a tip window or state counts as disabled. The flag is read rather than the
  // window's existence, because switching tips off keeps the tip window for later use.
  auto tipEnabled = [](HWND pane) {
    HWND tip = listTipWindowOf(pane);
    const TipState* state = tip ? listTipStateOf(tip) : nullptr;
    return state && (state->flags & TipEnabled) != 0;
  };
  // Listtips are on by default, so both panes got theirs at creation.
  EXPECT_TRUE(tipEnabled(frame().tree));
  EXPECT_TRUE(tipEnabled(frame().list));
  command(IDM_LISTTIPS);
  EXPECT_FALSE(tipEnabled(frame().tree));
  EXPECT_FALSE(tipEnabled(frame().list));
  command(IDM_LISTTIPS);
  EXPECT_TRUE(tipEnabled(frame().tree));
  EXPECT_TRUE(tipEnabled(frame().list));
}

TEST_F(MainWindowCommands, HidingTheToolbarMovesThePanesUp) {
  int withToolbar = childRect(frame().tree).top;
  command(IDM_TOOLBAR);
  // One and a half text lines in whole pixels, with the half rounded down: a lineHeight of 13
  // gives 13 + 6 = 19, and the panes then start at 20, one pixel below the bar. With the
  // description bar hidden too, that pixel goes as well and they start at 0.
  int barHeight = frame().lineHeight + frame().lineHeight / 2;
  EXPECT_EQ(childRect(frame().tree).top, barHeight + 1);
  EXPECT_LT(childRect(frame().tree).top, withToolbar);
  command(IDM_DESCRIPTION_BAR);
  EXPECT_EQ(childRect(frame().tree).top, 0);
}

TEST_F(MainWindowCommands, MenuStatesFollowTheSettingsWithNothingSelected) {
  Settings& settings = programSettings();
  // The settings are written directly, without a command, so the menu has to pick them up at
  // WM_INITMENU. Key -5 puts the tick on sorting by size, and mode 1 on the hierarchical domain
  // order.
  settings.documentSortKey = -5;
  settings.domainSortMode = 1;
  settings.optionFlags |= settings_flags::kDisplayAll;
  HMENU bar = GetMenu(window);
  SendMessageA(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  // The loop variable hides the fixture's command() method, so no command can be run inside this
  // loop or the next.
  for (int command : {IDM_OPEN, IDM_QUICK_VIEW, IDM_SAVE_AS, IDM_DELETE, IDM_COPY, IDM_PROPERTIES}) {
    EXPECT_TRUE(isGrayed(bar, command)) << command;
  }
  for (int command : {IDM_REFRESH, IDM_SEARCH_CONTENTS, IDM_CLEAR_SEARCH_RESULTS, IDM_PREFERENCES, IDM_EXIT}) {
    EXPECT_FALSE(isGrayed(bar, command)) << command;
  }
  EXPECT_TRUE(isChecked(bar, IDM_DETAILS));
  EXPECT_FALSE(isChecked(bar, IDM_LIST));
  EXPECT_TRUE(isChecked(bar, IDM_DISPLAY_ALL));
  // Displaying everything overrules the two narrower filters, so they are grayed while it is on.
  EXPECT_TRUE(isGrayed(bar, IDM_TEXT_ONLY));
  EXPECT_TRUE(isGrayed(bar, IDM_WEB_PAGES_ONLY));
  EXPECT_TRUE(isChecked(bar, IDM_SORT_BY_SIZE));
  EXPECT_FALSE(isChecked(bar, IDM_SORT_BY_TITLE));
  EXPECT_TRUE(isChecked(bar, IDM_SORT_DOMAINS_HIERARCHICALLY));
  EXPECT_FALSE(isChecked(bar, IDM_SORT_DOMAINS_ALPHABETICALLY));
  // Send To is a popup without a command id of its own, so its state is read by position. For a
  // popup GetMenuState also returns the item count in the high byte; the mask leaves just the gray
  // bit.
  EXPECT_TRUE(GetMenuState(GetSubMenu(bar, 0), 4, MF_BYPOSITION) & MF_GRAYED);

  const ContextMenus& menus = contextMenus();
  SendMessageA(window, WM_INITMENU, reinterpret_cast<WPARAM>(menus.listItem), 0);
  // -1 means that no entry is the default: with nothing selected, Open is not shown in bold.
  EXPECT_EQ(GetMenuDefaultItem(menus.listItem, FALSE, 0), static_cast<UINT>(-1));
  EXPECT_TRUE(GetMenuState(menus.listItem, 4, MF_BYPOSITION) & MF_GRAYED);
}

TEST_F(MainWindowCommands, ToolbarShowsTheViewToggles) {
  auto state = [&](int command) { return SendMessageA(frame().toolbar, TB_GETSTATE, command, 0); };
  EXPECT_EQ(state(IDM_DETAILS), TBSTATE_ENABLED | TBSTATE_CHECKED);
  EXPECT_EQ(state(IDM_LIST), TBSTATE_ENABLED);
  EXPECT_EQ(state(IDM_TEXT_ONLY), TBSTATE_ENABLED);
  programSettings().optionFlags |= settings_flags::kDisplayAll | settings_flags::kTextOnly;
  // Flags written directly do not reach the toolbar by themselves. Running a command that concerns
  // neither filter makes the window push all the view states to it.
  command(IDM_LISTTIPS);
  EXPECT_EQ(state(IDM_DISPLAY_ALL), TBSTATE_ENABLED | TBSTATE_CHECKED);
  // Checked but not enabled: the text filter is still set, yet it cannot be changed while
  // everything is displayed.
  EXPECT_EQ(state(IDM_TEXT_ONLY), TBSTATE_CHECKED);
  EXPECT_EQ(state(IDM_WEB_PAGES_ONLY), 0);
}

TEST_F(MainWindowCommands, FocusOnAPanePushesTheSelectionStatesToTheToolbar) {
  auto state = [&](int command) { return SendMessageA(frame().toolbar, TB_GETSTATE, command, 0); };
  // Each pane in turn gets the focus from the other.
  SetFocus(frame().tree);
  for (HWND pane : {frame().list, frame().tree}) {
    // Open is enabled by force before each pass, so the 0 expected below must come from this focus
    // change and not from the previous one.
    SendMessageA(frame().toolbar, TB_SETSTATE, IDM_OPEN, MAKELPARAM(TBSTATE_ENABLED, 0));
    SetFocus(pane);
    EXPECT_EQ(state(IDM_OPEN), 0);
    EXPECT_EQ(state(IDM_DELETE), 0);
    EXPECT_EQ(state(IDM_HIDE_TOGGLE), 0);
    EXPECT_EQ(state(IDM_PREVIOUS_FOLDER), 0);
    EXPECT_EQ(state(IDM_REFRESH), TBSTATE_ENABLED);
    EXPECT_EQ(state(IDM_SEARCH_CONTENTS), TBSTATE_ENABLED);
    // The commands without a selection state keep theirs.
    EXPECT_EQ(state(IDM_FIND), TBSTATE_ENABLED);
    EXPECT_EQ(state(IDM_DETAILS), TBSTATE_ENABLED | TBSTATE_CHECKED);
  }
}

TEST_F(MainWindowCommands, FocusSwitchAlternatesBetweenThePanes) {
  SetFocus(frame().tree);
  ASSERT_EQ(GetFocus(), frame().tree);
  command(IDM_SWITCH_PANE);
  EXPECT_EQ(GetFocus(), frame().list);
  command(IDM_SWITCH_PANE);
  EXPECT_EQ(GetFocus(), frame().tree);
}

TEST_F(MainWindowCommands, HelpTopicsOpenTheHelpContents) {
  command(IDM_HELP_TOPICS);
  ASSERT_EQ(recorder.calls().size(), 1u);
  const RecordedCall& call = recorder.calls()[0];
  EXPECT_EQ(call.kind, "winHelp");
  EXPECT_EQ(call.window, window);
  // For a help call the recorder's style field holds the WinHelp command, where for a message box
  // it holds the box's style.
  EXPECT_EQ(call.style, static_cast<UINT>(HELP_FINDER));
  EXPECT_EQ(call.text, helpFilePath());
}

TEST_F(MainWindowCommands, ExitSavesTheSettingsAndEndsTheLoop) {
  // Settings are written only once start-up is complete;
  // ClosingBeforeStartUpCompletesWritesNothing covers the other case.
  setStartupComplete(true);
  programSettings().treeWidth = 123;
  command(IDM_EXIT);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(frame().destroying);
  EXPECT_EQ(frame().window, nullptr);
  EXPECT_EQ(contextMenus().tree, nullptr);

  DWORD type = 0;
  std::string stored = registry.value(RegistryRoot::CurrentUser, kProgramKey, "Configuration", &type);
  ASSERT_EQ(stored.size(), 80u);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  int32_t treeWidth = 0;
  // The tree width is a 32-bit integer in bytes 20 to 23 of the 80-byte value. It is copied out,
  // because a string's bytes need not be aligned for an int32_t. Moving the field would break
  // settings that are already stored.
  memcpy(&treeWidth, stored.data() + 20, sizeof treeWidth);
  EXPECT_EQ(treeWidth, 123);

  bool helpReleased = false;
  // Exiting may record other calls too, so the release of the help file is searched for instead of
  // being expected at a fixed place.
  for (const RecordedCall& call : recorder.calls()) {
    if (call.kind == "winHelp" && call.style == static_cast<UINT>(HELP_QUIT) && call.text == helpFilePath()) {
      helpReleased = true;
    }
  }
  EXPECT_TRUE(helpReleased);
  MSG message;
  // The quit message is removed as well as checked: left in this thread's queue, it would end the
  // message loop of a later test.
  EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  setStartupComplete(false);
}

TEST_F(MainWindowCommands, EndingTheSessionSavesTheSettingsAndKeepsRunning) {
  setStartupComplete(true);
  programSettings().treeWidth = 77;
  // The query alone must save the settings, since the test sends no WM_ENDSESSION after it. The
  // window has to survive, because a session end can still be called off.
  SendMessageA(window, WM_QUERYENDSESSION, 0, 0);
  EXPECT_TRUE(IsWindow(window));
  std::string stored = registry.value(RegistryRoot::CurrentUser, kProgramKey, "Configuration");
  ASSERT_EQ(stored.size(), 80u);
  int32_t treeWidth = 0;
  memcpy(&treeWidth, stored.data() + 20, sizeof treeWidth);
  EXPECT_EQ(treeWidth, 77);
  setStartupComplete(false);
}

TEST_F(MainWindowCommands, ClosingBeforeStartUpCompletesWritesNothing) {
  command(IDM_EXIT);
  EXPECT_FALSE(IsWindow(window));
  // Relies on start-up not being marked complete. "<absent>" is what the test registry gives for a
  // value that was never written.
  EXPECT_EQ(registry.value(RegistryRoot::CurrentUser, kProgramKey, "Configuration"), "<absent>");
}

TEST_F(MainWindowCommands, ASecondInstanceOpensWhereTheSystemPlacesIt) {
  Settings& settings = programSettings();
  settings.optionFlags |= settings_flags::kMaximized;
  settings.windowLeft = 40;
  settings.windowTop = 30;
  settings.windowWidth = 500;
  settings.windowHeight = 400;
  forgetPlacementIfAnotherInstanceRuns();
  EXPECT_EQ(settings.optionFlags & settings_flags::kMaximized, 0u);
  EXPECT_EQ(settings.windowLeft, kUseDefaultPosition);
  EXPECT_EQ(settings.windowWidth, kUseDefaultPosition);
  // Only left and width take the default marker; top and height keep their values. In
  // CreateWindow, a default x or width makes the system ignore the y or height that goes with it.
  EXPECT_EQ(settings.windowTop, 30);
  EXPECT_EQ(settings.windowHeight, 400);
}

TEST_F(MainWindowCommands, ActivationReturnsTheFocusToThePaneThatHadIt) {
  SetFocus(frame().list);
  SendMessageA(window, WM_ACTIVATE, WA_INACTIVE, 0);
  // The focus is moved away while the window counts as inactive, so activation must restore the
  // list, remembered at deactivation, and not just leave the focus where it is.
  SetFocus(frame().tree);
  SendMessageA(window, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(GetFocus(), frame().list);
  // A second round without a change of focus shows that the restored pane is remembered again.
  SendMessageA(window, WM_ACTIVATE, WA_INACTIVE, 0);
  SendMessageA(window, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(GetFocus(), frame().list);
}

}  // namespace
