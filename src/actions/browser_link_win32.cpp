#include "actions/browser_link_win32.h"

#include <windows.h>

#include <new>

#include "actions/autodial_win32.h"
#include "actions/browser_texts.h"
#include "actions/clipboard_text_win32.h"
#include "actions/dde_client_win32.h"
#include "actions/global_buffer.h"
#include "app/message_box_win32.h"
#include "app/settings.h"
#include "cache/document_store.h"
#include "format/string_helpers.h"
#include "profile/profile_discovery.h"
#include "toolkit/frame_services_win32.h"
#include "toolkit/offline_setting_win32.h"

namespace {

// A DDE string handle holds at most this many characters.
constexpr int kDdeItemLimit = 255;

// Said once per run (or until the link ends) that the verification setting
// cannot be changed by the program.
bool unchangeableSettingTold = false;

bool needsOfflineQuestion(const DocumentStore& store) { return readCheckFrequency(store.profile()) != CheckNever; }

// Where Netscape keeps no setting (no key, no usable profile) or refuses
// it, asking again would change nothing: the user is told once to change
// it by hand.
void tellSettingUnchangeable() {
  if (unchangeableSettingTold) return;
  unchangeableSettingTold = true;
  showMessage(frameServices().frameWindow(), kOfflineSettingUnchangeable);
}

// Before the browser is started: with the user's consent (or the
// Preferences' standing one) the verification setting becomes "Never".
// False when the user cancels.
bool offerOfflineAdjustment(DocumentStore* store) {
  CheckFrequency setting = readCheckFrequency(store->profile());
  if (setting == CheckNever) return true;
  if (setting == CheckUnknown) {
    tellSettingUnchangeable();
    return true;
  }
  int answer = IDNO;
  if (programSettings().optionFlags & settings_flags::kAdjustBrowserOptions) {
    answer = IDYES;
  } else if (!store->offlinePromptAnswered) {
    answer = showMessage(frameServices().frameWindow(), kOfflineChangeNow);
    if (answer == IDCANCEL) return false;
    store->offlinePromptAnswered = 1;
  }
  if (answer != IDYES) return true;
  adjustOfflineSetting(store);
  if (readCheckFrequency(store->profile()) != CheckNever) tellSettingUnchangeable();
  return true;
}

// The program that starting the browser would run, when there is one.
bool findBrowserProgram(ProfileText& path) {
  if (!getBrowserPath(path)) return false;
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A running browser keeps its setting: the user is told once to change it
// by hand. False when the user cancels.
bool warnOfflineSettingByHand(DocumentStore* store) {
  if (store->offlinePromptAnswered || !needsOfflineQuestion(*store)) return true;
  if (showMessage(frameServices().frameWindow(), kOfflineChangeByHand) == IDCANCEL) return false;
  store->offlinePromptAnswered = 1;
  return true;
}

// The reply's first four bytes as a number. A null or shorter reply gives 0, which
// openInRunningBrowser takes as no window to activate.
DWORD windowIdOfReply(HDDEDATA reply) {
  DWORD id = 0;
  if (reply && DdeGetData(reply, nullptr, 0, 0) >= sizeof id)
    DdeGetData(reply, reinterpret_cast<BYTE*>(&id), sizeof id, 0);
  return id;
}

// The whole reply as a text; null without memory.
char* textOfReply(HDDEDATA reply) {
  // With a null buffer DdeGetData returns the size of the data. The extra byte holds the NUL, as
  // the reply need not end in one.
  DWORD size = DdeGetData(reply, nullptr, 0, 0);
  char* text = new (std::nothrow) char[size + 1];
  if (!text) return nullptr;
  DWORD copied = DdeGetData(reply, reinterpret_cast<BYTE*>(text), size, 0);
  text[copied <= size ? copied : 0] = '\0';
  return text;
}

void bringWindowForward(const char* title) {
  HWND window = FindWindowA(nullptr, title);
  if (!window) return;
  if (IsIconic(window)) OpenIcon(window);
  // If the browser has a dialog open, that popup gets the focus instead of its owner window.
  SetForegroundWindow(GetLastActivePopup(window));
}

// The browser's window that shows the document is activated, and the
// top-level window of its title comes to the front.
void activateBrowserWindow(DWORD windowId) {
  char item[32];
  wsprintfA(item, "%lx,0x0", windowId);
  ddeRequest(BrowserTopic::Activate, item, nullptr);
  wsprintfA(item, "%lx", windowId);
  HDDEDATA reply = nullptr;
  ddeRequest(BrowserTopic::GetWindowInfo, item, &reply);
  if (!reply) return;
  char* text = textOfReply(reply);
  DdeFreeDataHandle(reply);
  if (!text) return;
  // An empty title would name any untitled window of the desktop.
  const char* title = windowTitleOfReply(text);
  if (title && *title) bringWindowForward(title);
  releaseText(text);
}

// An address the browser cannot be handed over DDE waits on the clipboard
// for the user to paste it.
MessageCode handOverByClipboard(const char* url) {
  GlobalBuffer buffer;
  bool copied = appendText(&buffer, url) && copyTextToClipboard(&buffer);
  freeBuffer(&buffer);
  return copied ? kAddressTooLongCopied : kAddressTooLong;
}

MessageCode openInRunningBrowser(const char* url, bool activate) {
  char* item = openUrlItem(url);
  if (!item) return kOutOfMemory;
  if (lstrlenA(item) > kDdeItemLimit) {
    releaseText(item);
    return handOverByClipboard(url);
  }
  bool suspended = suspendAutodial();
  MessageCode result = kSuccess;
  HDDEDATA reply = nullptr;
  if (!ddeRequest(BrowserTopic::OpenUrl, item, &reply)) {
    result = kBrowserDdeFailed;
  } else {
    DWORD windowId = windowIdOfReply(reply);
    if (reply) DdeFreeDataHandle(reply);
    if (activate && windowId) activateBrowserWindow(windowId);
  }
  releaseText(item);
  if (suspended) scheduleAutodialRestore(result);
  return result;
}

}  // namespace

MessageCode openInBrowser(DocumentStore* store, const char* url, bool activate) {
  if (!isBrowserRunning()) {
    // No question about a browser that is not there.
    ProfileText program;
    if (!findBrowserProgram(program)) return kBrowserLaunchFailed;
    if (!offerOfflineAdjustment(store)) return kSuccess;
    return launchBrowser(*store, url);
  }
  if (!warnOfflineSettingByHand(store)) return kSuccess;
  return openInRunningBrowser(url, activate);
}

MessageCode launchBrowser(const DocumentStore& store, const char* url) {
  ProfileText path;
  if (!getBrowserPath(path)) copyBounded(path, "netscape.exe", sizeof path);
  char* commandLine = browserCommandLine(path, store.profile(), url);
  if (!commandLine) return kOutOfMemory;
  bool suspended = suspendAutodial();
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process = {};
  MessageCode result = kBrowserLaunchFailed;
  // Without an application name Windows takes the program from the quoted start of the command
  // line and searches for it, which lets the bare netscape.exe work.
  if (CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    // Closing both handles does not end the browser; nothing here waits for it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    result = kSuccess;
  }
  releaseText(commandLine);
  if (suspended) scheduleAutodialRestore(result);
  return result;
}

void endBrowserLink() {
  closeDde();
  unchangeableSettingTold = false;
  endAutodialSuspension();
}
