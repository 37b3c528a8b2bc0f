#include "app/frame_services_of_main_window_win32.h"

#include "app/main_window_win32.h"
#include "app/menu_states_win32.h"
#include "app/progress_win32.h"
#include "toolkit/frame_services_win32.h"

namespace {

class MainWindowServices : public FrameServices {
 public:
  HWND frameWindow() override { return mainWindow().window; }
  HWND treeWindow() override { return mainWindow().tree; }
  HWND listWindow() override { return mainWindow().list; }
  HIMAGELIST smallSystemImages() override { return mainWindow().smallSystemImages; }
  HIMAGELIST largeSystemImages() override { return mainWindow().largeSystemImages; }
  HIMAGELIST markImages() override { return mainWindow().markImages; }
  HIMAGELIST folderImages() override { return mainWindow().folderImages; }
  bool progressShowing() override { return mainWindow().progressActive; }
  void selectionChanged() override { updateCommandStates(); }
  void viewTogglesChanged() override { updateViewToggleStates(); }
  void showStatusTexts(const char* counts, const char* sizes) override { setStatusTexts(counts, sizes); }
  void describeListedFolder(const char* text) override { SetWindowTextA(mainWindow().rightBar, text); }
};

MainWindowServices theServices;

}  // namespace

FrameServices* mainWindowServices() { return &theServices; }
