#pragma once
#include <windows.h>
#include <ole2.h>

// The drop source of the program's drags: a drag ends with a drop when its
// mouse button is released, and Escape cancels it; the system's cursors
// show the effect. One exists for the run (ole_session_win32.h).
class ZVSIDropSource final : public IDropSource {
 public:
  // A new drop source with no reference taken, or null.
  static ZVSIDropSource* create();

  // The button of the drag to come: MK_LBUTTON or MK_RBUTTON.
  void setButtonMask(DWORD mask) { buttonMask_ = mask; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;

 private:
  ZVSIDropSource() = default;
  ~ZVSIDropSource() = default;
  LONG references_ = 0;
  DWORD buttonMask_ = MK_LBUTTON;
};
