/*
 * Answers OLE's questions during a drag: Escape is tested before the button, so it cancels even
 * when the button is released too.
 */
#include "actions/drop_source_win32.h"

#include <new>

ZVSIDropSource* ZVSIDropSource::create() { return new (std::nothrow) ZVSIDropSource; }

HRESULT STDMETHODCALLTYPE ZVSIDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  if (escapePressed) return DRAGDROP_S_CANCEL;
  if (!(keyState & buttonMask_)) return DRAGDROP_S_DROP;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE ZVSIDropSource::GiveFeedback(DWORD) { return DRAGDROP_S_USEDEFAULTCURSORS; }
