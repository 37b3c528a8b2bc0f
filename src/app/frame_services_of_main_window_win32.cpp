/*
 * Answers the FrameServices calls from a main window record, so that callers need only the
 * interface. Window handles, images and the progress flag are read from the record at each call,
 * so later changes to it are seen at once; notifications and texts are passed on to the window's
 * bars and command states.
 */
#include "app/frame_services_of_main_window_win32.h"

#include "app/main_window_win32.h"
#include "app/menu_states_win32.h"
#include "app/progress_win32.h"
#include "toolkit/frame_services_win32.h"

namespace {

class MainWindowServices : public FrameServices {
 public:
  void serve(MainWindow* frame) { frame_ = frame; }
  HWND frameWindow() override { return frame_->window; }
  HWND treeWindow() override { return frame_->tree; }
  HWND listWindow() override { return frame_->list; }
  HIMAGELIST smallSystemImages() override { return frame_->smallSystemImages; }
  HIMAGELIST largeSystemImages() override { return frame_->largeSystemImages; }
  HIMAGELIST markImages() override { return frame_->markImages; }
  HIMAGELIST folderImages() override { return frame_->folderImages; }
  bool progressShowing() override { return frame_->progressActive; }
  void selectionChanged() override { updateCommandStates(*frame_); }
  void viewTogglesChanged() override { updateViewToggleStates(*frame_); }
  void showStatusTexts(const char* counts, const char* sizes) override { setStatusTexts(*frame_, counts, sizes); }
  void describeListedFolder(const char* text) override { SetWindowTextA(frame_->rightBar, text); }

 private:
  MainWindow* frame_ = nullptr;
};

MainWindowServices theServices;

}  // namespace

// Returns the one shared object, which the caller must not delete. The record is not copied and
// must outlive its use; a later call redirects earlier pointers too.
FrameServices* mainWindowServices(MainWindow& frame) {
  theServices.serve(&frame);
  return &theServices;
}
