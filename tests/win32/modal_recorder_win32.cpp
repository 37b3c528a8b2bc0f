/*
 * Stands in for the program's modal Win32 calls during a test: each replacement appends a
 * RecordedCall to the current recorder and answers from values the test has chosen. The
 * constructor installs the static functions, which reach the object through current_, so only one
 * recorder can be bound at a time. Dialogs, property sheets and shell file operations run for real
 * once a driver or an answer is set; posted messages and thread timers then do the work from
 * inside their modal loops.
 */
#include "modal_recorder_win32.h"

#include <string.h>

#include <algorithm>

#include "app/help_system_win32.h"

ModalRecorder* ModalRecorder::current_ = nullptr;

namespace {

// The visible dialog windows (class "#32770") of this thread that are not
// children: a property sheet, a shell confirmation.
struct DialogSearch {
  HWND owner;
  std::vector<HWND> found;
};

// Returns TRUE for every window so that the enumeration runs to its end; a null owner in the
// search accepts dialogs of any owner.
BOOL CALLBACK collectDialog(HWND window, LPARAM argument) {
  DialogSearch* search = reinterpret_cast<DialogSearch*>(argument);
  // A longer class name is cut to 15 characters, which still cannot compare equal to the six of
  // "#32770".
  char className[16] = "";
  GetClassNameA(window, className, sizeof className);
  if (strcmp(className, "#32770") == 0 && IsWindowVisible(window) &&
      (!search->owner || GetWindow(window, GW_OWNER) == search->owner)) {
    search->found.push_back(window);
  }
  return TRUE;
}

// A call of the given kind with its main fields; the rest stays empty.
RecordedCall makeCall(const char* kind, HWND window, const char* text, const char* caption, UINT style,
                      ULONG_PTR data) {
  RecordedCall call{};
  call.kind = kind;
  call.window = window;
  call.text = text ? text : "";
  call.caption = caption ? caption : "";
  call.style = style;
  call.data = data;
  return call;
}

std::vector<HWND> threadDialogs(HWND owner) {
  DialogSearch search = {owner, {}};
  // The enumeration is finished when the call returns, so the callback may be given a pointer to a
  // local.
  EnumThreadWindows(GetCurrentThreadId(), collectDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The texts of a dialog's static controls, in child order.
BOOL CALLBACK appendStaticText(HWND child, LPARAM argument) {
  char className[16] = "";
  GetClassNameA(child, className, sizeof className);
  if (_stricmp(className, "Static") != 0) return TRUE;
  char text[512] = "";
  GetWindowTextA(child, text, sizeof text);
  std::string* all = reinterpret_cast<std::string*>(argument);
  // The newline goes between texts only: "Delete" and "Sure?" give "Delete\nSure?", and a control
  // without text adds no blank line.
  if (*text) *all += (all->empty() ? "" : "\n") + std::string(text);
  return TRUE;
}

}  // namespace

std::vector<RecordedCall> ModalRecorder::callsOf(const std::string& kind) const {
  std::vector<RecordedCall> found;
  for (const RecordedCall& call : calls_) {
    if (call.kind == kind) found.push_back(call);
  }
  return found;
}

ModalRecorder::ModalRecorder() {
  // Set before the functions are installed, since they use current_ without checking it.
  current_ = this;
  // Filled by position, so the order here has to follow the members of ModalCalls.
  ModalCalls calls = {messageBox, winHelp, dialogBoxParam, exitProcess, trackPopupMenu, propertySheet, fileOperation};
  setModalCalls(&calls);
  setHtmlHelpCall(htmlHelp);
}

ModalRecorder::~ModalRecorder() {
  setModalCalls(nullptr);
  setHtmlHelpCall(nullptr);
  current_ = nullptr;
}

int WINAPI ModalRecorder::messageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  current_->calls_.push_back(makeCall("messageBox", owner, text, caption, style, 0));
  return current_->answer_;
}

BOOL WINAPI ModalRecorder::winHelp(HWND window, LPCSTR helpFile, UINT command, ULONG_PTR data) {
  RecordedCall call = makeCall("winHelp", window, helpFile, "", command, data);
  // Only for this command is the data taken as a string; it is copied because the caller's buffer
  // need not outlive the call.
  if (data && command == HELP_COMMAND) call.caption = reinterpret_cast<const char*>(data);
  if (data && (command == HELP_WM_HELP || command == HELP_CONTEXTMENU)) {
    const DWORD* pairs = reinterpret_cast<const DWORD*>(data);
    // The map carries no length and ends at a pair of two zeros: {101, 61, 0, 0} is recorded as
    // {101, 61}.
    for (; pairs[0] || pairs[1]; pairs += 2) {
      call.helpMap.push_back(pairs[0]);
      call.helpMap.push_back(pairs[1]);
    }
  }
  current_->calls_.push_back(call);
  return TRUE;
}

HWND WINAPI ModalRecorder::htmlHelp(HWND caller, LPCSTR file, UINT command, DWORD_PTR data) {
  current_->calls_.push_back(makeCall("htmlHelp", caller, file, "", command, data));
  return nullptr;
}

namespace {

// Posted to a driven dialog once it is made, and once more when its driver
// is done; by then a dialog that was ended is gone and drops it.
constexpr UINT kDriveDialog = WM_APP + 0x3A1;
constexpr UINT kCloseDialog = WM_APP + 0x3A2;

}  // namespace

// Wraps the program's own dialog procedure: the two private messages are handled here, and all
// others go to drivenProcedure_.
INT_PTR CALLBACK ModalRecorder::drivenDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  ModalRecorder* recorder = current_;
  if (message == kDriveDialog) {
    recorder->driver_(dialog);
    PostMessageA(dialog, kCloseDialog, 0, 0);
    return TRUE;
  }
  if (message == kCloseDialog) {
    recorder->calls_[recorder->drivenCall_].text = "left open";
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  INT_PTR result = recorder->drivenProcedure_(dialog, message, wParam, lParam);
  // Posted after the program's handler has run, so the driver meets a dialog that is already
  // filled in.
  if (message == WM_INITDIALOG) PostMessageA(dialog, kDriveDialog, 0, 0);
  return result;
}

INT_PTR WINAPI ModalRecorder::dialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure,
                                             LPARAM parameter) {
  ULONG_PTR templateId = IS_INTRESOURCE(name) ? reinterpret_cast<ULONG_PTR>(name) : 0;
  // IDCANCEL stays as the recorded result of an undriven dialog; a driven one has it replaced by
  // the real result.
  current_->calls_.push_back(makeCall("dialogBox", owner, "", "", IDCANCEL, templateId));
  if (!current_->driver_) return IDCANCEL;
  current_->drivenProcedure_ = procedure;
  current_->drivenCall_ = current_->calls_.size() - 1;
  // An index, not a reference, because calls made while the dialog runs can reallocate calls_. The
  // local copy survives another driven dialog overwriting drivenCall_.
  size_t call = current_->drivenCall_;
  INT_PTR result = DialogBoxParamA(instance, name, owner, drivenDialogProcedure, parameter);
  current_->calls_[call].style = static_cast<UINT>(result);
  return result;
}

void WINAPI ModalRecorder::exitProcess(UINT code) {
  current_->calls_.push_back(makeCall("exit", nullptr, "", "", code, 0));
}

BOOL WINAPI ModalRecorder::trackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  RecordedCall call = makeCall("popupMenu", owner, "", "", flags, reinterpret_cast<ULONG_PTR>(menu));
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[128] = "";
    MENUITEMINFOA item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
    item.dwTypeData = text;
    // The system overwrites cch with the text's length, so the structure is set up anew for each
    // item.
    item.cch = sizeof text;
    if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &item)) continue;
    call.menuItems.push_back({item.hSubMenu ? 0u : item.wID, item.fState, text});
  }
  call.point = {x, y};
  current_->calls_.push_back(call);
  UINT choice = current_->menuChoice_;
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(choice);
  // Posted, so the command is handled only after this call has returned to the program.
  if (choice) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(choice, 0), 0);
  return TRUE;
}

// Looks for the sheet until it is up, then hands it to the driver once.
void CALLBACK ModalRecorder::findSheet(HWND, UINT, UINT_PTR timer, DWORD) {
  std::vector<HWND> sheets = threadDialogs(current_->sheetOwner_);
  if (sheets.empty()) return;
  // Stopped before the driver runs: the driver may dispatch messages, and another tick would work
  // the sheet a second time.
  KillTimer(nullptr, timer);
  HWND sheet = sheets.front();
  current_->sheetDriver_(sheet);
  if (IsWindow(sheet)) PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
}

INT_PTR WINAPI ModalRecorder::propertySheet(LPCPROPSHEETHEADERA header) {
  RecordedCall call =
      makeCall("propertySheet", header->hwndParent, "", header->pszCaption, static_cast<UINT>(header->dwFlags), 0);
  current_->calls_.push_back(call);
  if (!current_->sheetDriver_) return 0;
  current_->sheetOwner_ = header->hwndParent;
  // Started first because PropertySheetA blocks; its own message loop delivers the ticks to
  // findSheet.
  UINT_PTR timer = SetTimer(nullptr, 0, 20, findSheet);
  INT_PTR result = PropertySheetA(header);
  // Needed when no sheet came up and findSheet never stopped the timer.
  KillTimer(nullptr, timer);
  return result;
}

// Answers every confirmation the shell shows while its operation runs.
void CALLBACK ModalRecorder::answerConfirmation(HWND, UINT, UINT_PTR, DWORD) {
  for (HWND dialog : threadDialogs(nullptr)) {
    std::vector<HWND>& answered = current_->answeredDialogs_;
    // A dialog can still be visible at the next tick, so each handle is remembered and answered
    // once.
    if (std::find(answered.begin(), answered.end(), dialog) != answered.end()) continue;
    answered.push_back(dialog);
    std::string text;
    EnumChildWindows(dialog, appendStaticText, reinterpret_cast<LPARAM>(&text));
    current_->confirmations_.push_back(text);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(current_->fileAnswer_, BN_CLICKED), 0);
  }
}

int WINAPI ModalRecorder::fileOperation(LPSHFILEOPSTRUCTA operation) {
  RecordedCall call =
      makeCall("fileOperation", operation->hwnd, "", "", operation->fFlags, static_cast<ULONG_PTR>(operation->wFunc));
  // pFrom is a list of strings closed by an empty one: "a\0b\0\0" gives "a" and "b".
  for (const char* file = operation->pFrom; file && *file; file += strlen(file) + 1) call.files.push_back(file);
  current_->calls_.push_back(call);
  if (!current_->fileAnswer_) return ERROR_CANCELLED;
  // Window handles can be reused, so those of an earlier operation must not hide a new
  // confirmation.
  current_->answeredDialogs_.clear();
  UINT_PTR timer = SetTimer(nullptr, 0, 50, answerConfirmation);
  int result = SHFileOperationA(operation);
  KillTimer(nullptr, timer);
  return result;
}
