#include "app/help_system_win32.h"

#include <htmlhelp.h>
#include <stdio.h>
#include <string.h>

#include "app/help_pages_win32.h"
#include "app/help_viewer_win32.h"
#include "app/modal_calls_win32.h"
#include "extract/file_helpers.h"
#include "format/string_helpers.h"
#include "resource.h"

namespace {

constexpr char kWinHelpFile[] = "zevo.hlp";
constexpr char kHtmlHelpFile[] = "zevo.chm";
constexpr UINT kWhatsThisCommand = 1;

struct HelpFiles {
  char winHelp[MAX_PATH] = "zevo.hlp";
  char htmlHelp[MAX_PATH] = "";
  HelpViewer viewer = HelpViewer::WinHelp;
  // HTML Help is closed at the end only when it was opened: closing it
  // would load the library for nothing.
  bool htmlHelpOpened = false;
};

HelpFiles& helpFiles() {
  static HelpFiles files;
  return files;
}

// Hands out a reference so that setHtmlHelpCall can replace the function that later calls use.
HtmlHelpCall& boundHtmlHelp() {
  static HtmlHelpCall call = callHtmlHelp;
  return call;
}

// folder + name when that file exists.
bool fileInFolder(const char* folder, const char* name, char* path, size_t capacity) {
  // The folder must bring its own trailing backslash, as the two texts are simply joined. An empty
  // folder is refused, because the bare name would be looked up in the current folder. The >=
  // leaves room for the end mark. The path may be filled in even when the result is false.
  if (!*folder || strlen(folder) + strlen(name) >= capacity) return false;
  snprintf(path, capacity, "%s%s", folder, name);
  return isFile(path);
}

// The help window belongs to the program's top-level window, not to the
// dialog or control that asked: it stays open when the dialog closes.
// GetParent gives a child's parent and a top-level window's owner, so the
// walk ends at the root owner (GetAncestor's GA_ROOTOWNER, which NT 4.0
// lacks).
HWND rootOwner(HWND window) {
  while (HWND up = GetParent(window)) window = up;
  return window;
}

void callHtmlHelpViewer(HWND caller, const char* file, UINT command) {
  helpFiles().htmlHelpOpened = true;
  boundHtmlHelp()(caller ? rootOwner(caller) : nullptr, file, command, 0);
}

// A page of zevo.chm in HTML Help's "file::/page" form.
void showHtmlHelpPage(HWND owner, const char* page) {
  // An unknown context or keyword ends here as a null page, so nothing opens.
  if (!page) return;
  char location[2 * MAX_PATH];
  snprintf(location, sizeof location, "%s::/%s", helpFiles().htmlHelp, page);
  callHtmlHelpViewer(owner, location, HH_DISPLAY_TOPIC);
}

void showHtmlHelpContext(HWND owner, DWORD context) { showHtmlHelpPage(owner, helpPageOfContext(context)); }

DWORD contextOfControl(HWND control, const DWORD* map) {
  return helpContextOfControl(reinterpret_cast<const uint32_t*>(map), static_cast<uint32_t>(GetDlgCtrlID(control)));
}

}  // namespace

void chooseHelpFiles(const char* folder, bool winHelpViewerPresent, bool htmlHelpInstalled) {
  HelpFiles& files = helpFiles();
  files.htmlHelpOpened = false;
  if (!fileInFolder(folder, kWinHelpFile, files.winHelp, sizeof files.winHelp))
    copyBounded(files.winHelp, kWinHelpFile, sizeof files.winHelp);
  files.viewer = HelpViewer::WinHelp;
  if (!winHelpViewerPresent && htmlHelpInstalled &&
      fileInFolder(folder, kHtmlHelpFile, files.htmlHelp, sizeof files.htmlHelp))
    files.viewer = HelpViewer::Html;
  else
    files.htmlHelp[0] = '\0';
}

void initHelpFilePath() {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  char* name = length > 0 && length < sizeof path ? strrchr(path, '\\') : nullptr;
  if (name)
    name[1] = '\0';
  else
    path[0] = '\0';
  bool winHelpViewer = systemHasWinHelpViewer();
  // HTML Help is looked for only where it would be used.
  chooseHelpFiles(path, winHelpViewer, !winHelpViewer && systemHasHtmlHelp());
}

const char* helpFilePath() { return helpFiles().winHelp; }
const char* htmlHelpFilePath() { return helpFiles().htmlHelp; }
HelpViewer helpViewer() { return helpFiles().viewer; }

void showHelpContents(HWND owner) {
  if (helpViewer() == HelpViewer::Html)
    callHtmlHelpViewer(owner, htmlHelpFilePath(), HH_DISPLAY_TOC);
  else
    modalCalls().winHelp(owner, helpFilePath(), HELP_FINDER, 0);
}

void showHelpContext(HWND owner, DWORD context) {
  if (helpViewer() == HelpViewer::Html)
    showHtmlHelpContext(owner, context);
  else
    modalCalls().winHelp(owner, helpFilePath(), HELP_CONTEXT, context);
}

// Windows Help finds the control in the map by itself, so it gets the whole map; for HTML Help the
// lookup is done here.
void showControlHelp(HWND control, const DWORD* map) {
  if (helpViewer() == HelpViewer::Html)
    showHtmlHelpContext(control, contextOfControl(control, map));
  else
    modalCalls().winHelp(control, helpFilePath(), HELP_WM_HELP, reinterpret_cast<ULONG_PTR>(map));
}

void showControlHelpMenu(HWND control, const DWORD* map, POINT where) {
  if (helpViewer() != HelpViewer::Html) {
    modalCalls().winHelp(control, helpFilePath(), HELP_CONTEXTMENU, reinterpret_cast<ULONG_PTR>(map));
    return;
  }
  // HTML Help has no menu of its own for this: the program offers the
  // one the Windows Help viewer shows.
  DWORD context = contextOfControl(control, map);
  // A control without a context number gets no menu, rather than one whose only item would open
  // nothing.
  if (!context) return;
  // A menu asked for by keyboard comes with -1, -1 instead of a mouse position, so it opens at the
  // control's top left corner.
  if (where.x == -1 && where.y == -1) {
    RECT bounds;
    GetWindowRect(control, &bounds);
    where.x = bounds.left;
    where.y = bounds.top;
  }
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  char text[64] = "";
  LoadStringA(GetModuleHandleA(nullptr), IDS_WHATS_THIS, text, sizeof text);
  // Stays 0 when the item cannot be added or the menu is dismissed. TPM_RETURNCMD makes the choice
  // the return value instead of a WM_COMMAND to the control, so the menu can be destroyed before
  // the page opens.
  UINT chosen = 0;
  if (AppendMenuA(menu, MF_STRING, kWhatsThisCommand, text))
    chosen = static_cast<UINT>(modalCalls().trackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                           where.x, where.y, 0, control, nullptr));
  DestroyMenu(menu);
  if (chosen == kWhatsThisCommand) showHtmlHelpContext(control, context);
}

void showKeywordTopics(HWND owner, const char* keyword) {
  if (helpViewer() == HelpViewer::Html) {
    showHtmlHelpPage(owner, helpPageOfKeyword(keyword));
    return;
  }
  // The macro's fixed text takes 8 characters, so a keyword of up to 119 fits with the end mark.
  char macro[128];
  snprintf(macro, sizeof macro, "AL(\"%s\",1)", keyword ? keyword : "");
  modalCalls().winHelp(owner, helpFilePath(), HELP_COMMAND, reinterpret_cast<ULONG_PTR>(macro));
}

// Clearing the flag makes a second call do nothing until HTML Help has been opened again; Windows
// Help is told to quit on each call.
void quitHelp(HWND owner) {
  if (helpViewer() == HelpViewer::Html) {
    if (helpFiles().htmlHelpOpened) boundHtmlHelp()(nullptr, nullptr, HH_CLOSE_ALL, 0);
    helpFiles().htmlHelpOpened = false;
    return;
  }
  modalCalls().winHelp(owner, helpFilePath(), HELP_QUIT, 0);
}

// Null puts the standard call back, so boundHtmlHelp never holds a null pointer.
void setHtmlHelpCall(HtmlHelpCall call) { boundHtmlHelp() = call ? call : callHtmlHelp; }
