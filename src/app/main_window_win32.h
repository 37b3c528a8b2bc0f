#pragma once
#include <windows.h>
#include <commctrl.h>

// The ids of the two panes, kDomainTreeId and kDocumentListId, are in their
// headers.
#include "views/document_list_win32.h"
#include "views/domain_tree_win32.h"

// The program's one top-level window: a frame with toolbar, status bar,
// description bars and the two panes divided by a splitter.

constexpr char kMainWindowClass[] = "QV_ZEVO";

// Control ids of the main window's children.
constexpr int kToolbarId = 101;
constexpr int kStatusBarId = 102;
constexpr int kLeftDescriptionBarId = 103;
constexpr int kRightDescriptionBarId = 104;

// The width of status part 0, which shows the object counts.
constexpr int kStatusCountsPartWidth = 150;

// The windows and the layout state of the main window. The frame owns it:
// made anew by createMainWindow and kept with the window (GWLP_USERDATA),
// it is handed by reference to each frame function that needs it, and to
// the panes and features only through the FrameServices. Its handles are
// set in createMainWindow, where their windows are made.
struct MainWindow {
  HWND window;
  HWND toolbar;
  HWND statusBar;
  HWND progressBar;
  HWND leftBar;
  HWND rightBar;
  HWND tree;
  HWND list;
  // The shell's system image lists belong to the shell; the other two are
  // the program's and are destroyed at exit.
  HIMAGELIST smallSystemImages;
  HIMAGELIST largeSystemImages;
  HIMAGELIST markImages;
  HIMAGELIST folderImages;
  int lineHeight;
  int averageCharWidth;
  HFONT statusFont;
  // The client area between toolbar and status bar, and the splitter's
  // columns within it.
  RECT workArea;
  RECT splitter;
  // Whether the tree had the focus when the window was last deactivated.
  bool treeHadFocus;
  // The progress bar and the status bar's simple mode take turns in the
  // status bar.
  bool progressActive;
  bool menuHelpShowing;
  // Set once WM_DESTROY has been handled: every later message goes to the
  // default procedure.
  bool destroying;
};

// The record of the window made last, for tests to read the frame's state
// (also after the window has gone). The program's own code never uses it.
const MainWindow& mainWindowForTests();

// Registers the window class `QV_ZEVO`; true also when this program has
// registered it already.
bool registerMainWindowClass(HINSTANCE instance);
// Creates the window with all its children, or null on any failure (what was
// made is left for the program's end to clean up).
HWND createMainWindow(HINSTANCE instance);
