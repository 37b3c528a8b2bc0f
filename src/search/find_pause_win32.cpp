#include "search/find_pause_win32.h"

#include "cache/preparation.h"

namespace {

DWORD sliceLength = 30;
bool walkRunning = false;

// Keys, and the mouse over client and frame, with the buttons and wheels
// that later systems added (WM_XBUTTON*, WM_MOUSEHWHEEL, WM_NCXBUTTON*).
bool isInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= 0x020E) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK) || (message >= 0x00AB && message <= 0x00AD);
}

// Any waiting message but two that stay queued until the walk ends: a
// command posted to the window (a Refresh would empty the store) and the
// end of the background work (its handling refreshes the panes and drops
// emptied domains).
bool takeMessage(MSG* message) {
  constexpr UINT kWorkEnd = work_message::kEnd;
  return PeekMessageA(message, nullptr, 0, WM_COMMAND - 1, PM_REMOVE) ||
         PeekMessageA(message, nullptr, WM_COMMAND + 1, kWorkEnd - 1, PM_REMOVE) ||
         PeekMessageA(message, nullptr, kWorkEnd + 1, 0xFFFFFFFF, PM_REMOVE);
}

}  // namespace

FindPause::FindPause(HWND frame) : frame_(frame), sliceStart_(GetTickCount()) {}

bool FindPause::due() const { return GetTickCount() - sliceStart_ >= sliceLength; }

FindPause::Answer FindPause::pause() {
  Answer answer = Answer::GoOn;
  MSG message;
  while (answer == Answer::GoOn && takeMessage(&message)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      answer = Answer::WindowGone;
    } else if (isInput(message.message)) {
      if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) answer = Answer::Escaped;
    } else {
      DispatchMessageA(&message);
    }
    if (!IsWindow(frame_)) answer = Answer::WindowGone;
  }
  if (answer == Answer::GoOn && !IsWindow(frame_)) answer = Answer::WindowGone;
  // A pointer that moved over a window got its class cursor back.
  if (answer == Answer::GoOn) SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
  sliceStart_ = GetTickCount();
  return answer;
}

bool findWalkRunning() { return walkRunning; }

void setFindWalkRunning(bool running) { walkRunning = running; }

DWORD setFindSlice(DWORD milliseconds) {
  DWORD former = sliceLength;
  sliceLength = milliseconds;
  return former;
}
