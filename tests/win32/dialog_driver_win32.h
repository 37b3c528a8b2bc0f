#pragma once
// Drives the modal dialogs that a command opens on the test's own thread:
// a thread timer fires inside the dialogs' message loops, finds the
// dialog of the current step by its caption and acts on its controls as a
// user would (button presses are posted, as clicks arrive). When a step
// does not come to pass in time, every dialog of the thread is cancelled,
// so that a failing test ends instead of waiting.
#include <windows.h>

#include <string.h>

#include <functional>
#include <string>
#include <vector>

struct DialogSearch {
  const char* caption;
  HWND found;
};

inline bool isDialogWindow(HWND window) {
  char className[32] = "";
  GetClassNameA(window, className, sizeof className);
  return strcmp(className, "#32770") == 0;
}

inline BOOL CALLBACK matchDialog(HWND window, LPARAM user) {
  auto* search = reinterpret_cast<DialogSearch*>(user);
  char text[128] = "";
  GetWindowTextA(window, text, sizeof text);
  if (isDialogWindow(window) && strcmp(text, search->caption) == 0 && IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

inline BOOL CALLBACK cancelDialog(HWND window, LPARAM) {
  if (isDialogWindow(window)) PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  return TRUE;
}

// A visible dialog window (#32770) of this thread with that caption, or null.
inline HWND findThreadDialog(const char* caption) {
  DialogSearch search{caption, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), matchDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

inline std::string controlText(HWND dialog, int id) {
  char text[520] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// A press of the button, as a click delivers it.
inline void pressButton(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

class DialogDriver {
 public:
  // A step acts once its dialog is there and answers true; false to be
  // called again at the next tick.
  using Step = std::function<bool()>;

  explicit DialogDriver(std::vector<Step> steps, DWORD timeoutMilliseconds = 30000)
      : steps_(std::move(steps)), deadline_(GetTickCount() + timeoutMilliseconds) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 20, tick);
  }
  ~DialogDriver() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;

  // Every step has acted.
  bool finished() const { return next_ == steps_.size(); }
  bool timedOut() const { return timedOut_; }

 private:
  static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
    DialogDriver* driver = current_;
    if (!driver || driver->busy_) return;
    driver->busy_ = true;
    if (!driver->finished() && driver->steps_[driver->next_]()) ++driver->next_;
    if (!driver->finished() && static_cast<LONG>(GetTickCount() - driver->deadline_) > 0) {
      driver->timedOut_ = true;
      driver->next_ = driver->steps_.size();
      EnumThreadWindows(GetCurrentThreadId(), cancelDialog, 0);
    }
    driver->busy_ = false;
  }

  static inline DialogDriver* current_ = nullptr;
  std::vector<Step> steps_;
  size_t next_ = 0;
  DWORD deadline_;
  UINT_PTR timer_ = 0;
  bool busy_ = false;
  bool timedOut_ = false;
};
