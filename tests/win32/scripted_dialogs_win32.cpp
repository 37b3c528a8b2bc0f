/*
 * Replaces the program's dialog call with one that runs the real dialog while a thread timer ticks
 * inside its modal loop. Each tick looks for one visible, enabled dialog not yet served and gives
 * it to the script at the front of the queue. Dialogs opened from other dialogs are served by the
 * same timer, which lives as long as the outermost one. The timer and dialog callbacks reach the
 * object through a static pointer, so one driver can be active at a time.
 */
#include "scripted_dialogs_win32.h"

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <string.h>

#include <string>

namespace {

constexpr UINT kTickMilliseconds = 20;
// A dialog still open this long after its script returned (or without a
// script) is cancelled, so that a wrong test fails instead of hanging.
constexpr DWORD kLeftOpenMilliseconds = 5000;

struct DialogSearch {
  const std::set<HWND>* served;
  HWND found;
};

// Returning FALSE ends the enumeration at the first match. A disabled dialog is passed over
// because it is usually waiting for a modal dialog of its own.
BOOL CALLBACK matchNewDialog(HWND window, LPARAM user) {
  DialogSearch* search = reinterpret_cast<DialogSearch*>(user);
  char className[16] = "";
  GetClassNameA(window, className, sizeof className);
  if (strcmp(className, "#32770") != 0 || !IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
  if (search->served->count(window)) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

ScriptedDialogs* ScriptedDialogs::current_ = nullptr;

// The old table is saved before it is replaced, and the new one differs from it in the dialog call
// alone.
ScriptedDialogs::ScriptedDialogs() : previous_(modalCalls()) {
  current_ = this;
  ModalCalls calls = previous_;
  calls.dialogBoxParam = dialogBoxParam;
  setModalCalls(&calls);
}

ScriptedDialogs::~ScriptedDialogs() {
  setModalCalls(&previous_);
  if (timer_) KillTimer(nullptr, timer_);
  current_ = nullptr;
}

INT_PTR WINAPI ScriptedDialogs::dialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure,
                                            LPARAM parameter) {
  ScriptedDialogs* driver = current_;
  driver->opened_.push_back(static_cast<int>(reinterpret_cast<ULONG_PTR>(name)));
  // Only the outermost dialog starts and stops the timer. When one dialog opens another, depth_
  // goes 0, 1, 2 and back, and the timer is killed on the return to 0.
  if (driver->depth_++ == 0) driver->timer_ = SetTimer(nullptr, 0, kTickMilliseconds, tick);
  INT_PTR result = DialogBoxParamA(instance, name, owner, procedure, parameter);
  if (--driver->depth_ == 0 && driver->timer_) {
    KillTimer(nullptr, driver->timer_);
    driver->timer_ = 0;
  }
  return result;
}

void CALLBACK ScriptedDialogs::tick(HWND, UINT, UINT_PTR, DWORD) {
  // KillTimer does not remove a timer message already in the queue, so a tick may come after the
  // driver is gone.
  if (current_) current_->serve();
}

void ScriptedDialogs::serve() {
  DWORD now = GetTickCount();
  for (auto& entry : finished_) {
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps.
    if (!IsWindow(entry.first) || now - entry.second < kLeftOpenMilliseconds) continue;
    ADD_FAILURE() << "a dialog was left open; the driver cancels it";
    PostMessageA(entry.first, WM_COMMAND, IDCANCEL, 0);
    entry.second = now;
  }
  for (auto served = served_.begin(); served != served_.end();) {
    // Windows can reuse a handle, so a closed dialog's entry would hide a new dialog that gets the
    // same value.
    served = IsWindow(*served) ? std::next(served) : served_.erase(served);
  }
  DialogSearch search = {&served_, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), matchNewDialog, reinterpret_cast<LPARAM>(&search));
  if (!search.found) return;
  // Marked as served before its script runs: a script may open another dialog, whose loop ticks
  // into this method again. For the same reason the script is taken off the queue before it is
  // called.
  served_.insert(search.found);
  if (scripts_.empty()) {
    finished_.push_back({search.found, now});
    return;
  }
  DialogScript script = std::move(scripts_.front());
  scripts_.pop_front();
  script(search.found);
  finished_.push_back({search.found, GetTickCount()});
}

std::string ScriptedDialogs::text(HWND dialog, int control) {
  char buffer[1024] = "";
  GetDlgItemTextA(dialog, control, buffer, sizeof buffer);
  return buffer;
}

void ScriptedDialogs::setText(HWND dialog, int control, const std::string& text) {
  SetDlgItemTextA(dialog, control, text.c_str());
}

void ScriptedDialogs::click(HWND dialog, int control) {
  HWND button = GetDlgItem(dialog, control);
  ASSERT_NE(button, nullptr) << control;
  // Sent, not posted, so the click is fully handled on return. If it opens a modal dialog, this
  // script waits here while the next one serves that dialog.
  SendMessageA(button, BM_CLICK, 0, 0);
}

bool ScriptedDialogs::isEnabled(HWND dialog, int control) { return IsWindowEnabled(GetDlgItem(dialog, control)) != 0; }

bool ScriptedDialogs::isChecked(HWND dialog, int control) { return IsDlgButtonChecked(dialog, control) == BST_CHECKED; }

void ScriptedDialogs::setChecked(HWND dialog, int control, bool checked) {
  // Clicks only when the state differs, so the owner receives the same notification as from a
  // user.
  if (isChecked(dialog, control) != checked) click(dialog, control);
}

int ScriptedDialogs::focusedControl(HWND dialog) {
  HWND focus = GetFocus();
  return focus && IsChild(dialog, focus) ? GetDlgCtrlID(focus) : 0;
}

std::vector<std::string> ScriptedDialogs::comboItems(HWND dialog, int control) {
  std::vector<std::string> items;
  int count = static_cast<int>(SendDlgItemMessageA(dialog, control, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char item[300] = "";
    SendDlgItemMessageA(dialog, control, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
    items.push_back(item);
  }
  return items;
}

int ScriptedDialogs::comboSelection(HWND dialog, int control) {
  return static_cast<int>(SendDlgItemMessageA(dialog, control, CB_GETCURSEL, 0, 0));
}

void ScriptedDialogs::selectComboItem(HWND dialog, int control, int position) {
  SendDlgItemMessageA(dialog, control, CB_SETCURSEL, position, 0);
  // CB_SETCURSEL sends no notification by itself, so the dialog would not learn of the change
  // without this message.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(control, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, control)));
}

void ScriptedDialogs::chooseFile(HWND fileDialog, const std::string& path) {
  // The name field is an edit in some layouts of the dialog and a combo
  // box in others; the dialog sets whichever it has.
  SendMessageA(fileDialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(path.c_str()));
  SendMessageA(fileDialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(path.c_str()));
  // Posted, so the script can return before the dialog acts on the button.
  PostMessageA(fileDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(fileDialog, IDOK)));
}
