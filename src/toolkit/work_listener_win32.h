#pragma once
#include <windows.h>

#include "cache/preparation.h"

// The work messages as window messages to the main window: WM_WORK_BEGIN
// sent, the worker's messages posted, so the worker never waits for the
// window and never touches it.
class WindowWorkListener : public WorkListener {
 public:
  explicit WindowWorkListener(HWND window) : window_(window) {}
  void sendWorkMessage(uint32_t message, uint32_t wParam, int32_t lParam) override;
  void postWorkMessage(uint32_t message, uint32_t wParam, int32_t lParam) override;

 private:
  HWND window_;
};

static_assert(work_message::kBegin == WM_USER + 111 && work_message::kEnd == WM_USER + 114,
              "the main window knows the work messages by these values");
