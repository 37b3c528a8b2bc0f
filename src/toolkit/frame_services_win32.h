#pragma once
#include <windows.h>
#include <commctrl.h>

// What the panes and the features need of the frame that holds them, in
// the shape of a file manager panel's callback: the frame implements it and
// hands it over before it makes the panes, so that nothing below the frame
// names it.
class FrameServices {
 public:
  // The frame's window, which owns the dialogs and messages and takes the
  // commands, and the two panes; null before they are made and after the
  // frame is gone.
  virtual HWND frameWindow() = 0;
  virtual HWND treeWindow() = 0;
  virtual HWND listWindow() = 0;
  // The program's image lists: the shell's small and large icons, the marks
  // Display All shows, the tree's folders.
  virtual HIMAGELIST smallSystemImages() = 0;
  virtual HIMAGELIST largeSystemImages() = 0;
  virtual HIMAGELIST markImages() = 0;
  virtual HIMAGELIST folderImages() = 0;
  // Whether the progress bar stands on the status bar's sizes part.
  virtual bool progressShowing() = 0;
  // The selection or the focus changed: the commands' states follow.
  virtual void selectionChanged() = 0;
  // A view setting the toolbar shows (a filter, the view, a sort) changed.
  virtual void viewTogglesChanged() = 0;
  // The list's counts and sizes, for the status bar.
  virtual void showStatusTexts(const char* counts, const char* sizes) = 0;
  // The description of the selected folder, over the list.
  virtual void describeListedFolder(const char* text) = 0;

 protected:
  ~FrameServices() = default;
};

// Until the frame hands its own (and after it hands null), the services are
// those of no frame: no windows, and every notice is let pass.
void setFrameServices(FrameServices* services);
FrameServices& frameServices();
