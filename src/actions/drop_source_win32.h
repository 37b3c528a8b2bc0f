#pragma once
#include <windows.h>
#include <ole2.h>

#include "actions/com_object_win32.h"

// The drop source of the program's drags: a drag ends with a drop when its
// mouse button is released, and Escape cancels it; the system's cursors
// show the effect. One exists for the run (ole_session_win32.h).
class ZVSIDropSource final : public ComObject<ZVSIDropSource, IDropSource, IID_IDropSource> {
 public:
  // A new drop source with no reference taken, or null.
  static ZVSIDropSource* create();

  // The button of the drag to come: MK_LBUTTON or MK_RBUTTON.
  void setButtonMask(DWORD mask) { buttonMask_ = mask; }

  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;

 private:
  friend class ComObject<ZVSIDropSource, IDropSource, IID_IDropSource>;
  ZVSIDropSource() = default;
  ~ZVSIDropSource() = default;
  DWORD buttonMask_ = MK_LBUTTON;
};
