#include "toolkit/frame_services_win32.h"

namespace {

class NoFrame : public FrameServices {
 public:
  HWND frameWindow() override { return nullptr; }
  HWND treeWindow() override { return nullptr; }
  HWND listWindow() override { return nullptr; }
  HIMAGELIST smallSystemImages() override { return nullptr; }
  HIMAGELIST largeSystemImages() override { return nullptr; }
  HIMAGELIST markImages() override { return nullptr; }
  HIMAGELIST folderImages() override { return nullptr; }
  bool progressShowing() override { return false; }
  void selectionChanged() override {}
  void viewTogglesChanged() override {}
  void showStatusTexts(const char*, const char*) override {}
  void describeListedFolder(const char*) override {}
};

NoFrame noFrame;
FrameServices* currentServices = &noFrame;

}  // namespace

void setFrameServices(FrameServices* services) { currentServices = services ? services : &noFrame; }

FrameServices& frameServices() { return *currentServices; }
