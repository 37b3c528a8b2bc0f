#pragma once
// The project's own drop target, in place of a shell folder: under Wine a
// drop on a shell folder copies nothing and still reports success. It
// takes what Copy, a drag or Send To deliver as the shell takes files: the
// files of CF_HDROP are copied into its folder under the names of
// "FileNameMap" (their own names without it), never over a file that is
// already there, and it records what it received. It lives on the test's
// stack; its reference count only counts.
#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

#include "received_files_win32.h"

class TestDropTarget final : public IDropTarget {
 public:
  explicit TestDropTarget(const std::string& folder) : folder_(folder) {}
  ~TestDropTarget();
  TestDropTarget(const TestDropTarget&) = delete;
  TestDropTarget& operator=(const TestDropTarget&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references_); }
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

  // A window of its own at the screen rectangle that takes drops, for the
  // drags; gone with the target.
  HWND createWindow(const RECT& bounds);

  // The names in the folder and a file's bytes.
  std::vector<std::string> arrivedNames() const;
  std::string arrivedText(const std::string& name) const;

  int dragEnters = 0;
  int dragLeaves = 0;
  int drops = 0;
  DWORD enterKeyState = 0;
  DWORD enterEffect = 0;  // the effects the source allowed
  DWORD dropKeyState = 0;
  DWORD dropEffect = 0;
  ReceivedFiles received;
  std::vector<std::string> copyFailures;  // the targets that could not be written

 private:
  std::string folder_;
  LONG references_ = 0;
  HWND window_ = nullptr;
};
