// Where the dialogs and the sheet open: inside the work area, whatever the
// place of the main window, at the size of their templates. The main
// window lies at the work area's bottom-right corner, where a dialog placed
// at its owner, or grown after it was placed, runs off the screen.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <gtest/gtest.h>

#include <string>

#include "app/modal_calls_win32.h"
#include "dialog_driver_win32.h"
#include "item_commands_fixture_win32.h"

namespace {

class DialogPlacement : public ItemCommandsTest {
 protected:
  void SetUp() override {
    ItemCommandsTest::SetUp();
    if (HasFatalFailure()) return;
    calls = modalCalls();
    calls.propertySheet = PropertySheetA;
    calls.dialogBoxParam = DialogBoxParamA;
    setModalCalls(&calls);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    MoveWindow(window, work.right - 380, work.bottom - 224, 640, 480, TRUE);
    selectDomain("www.quorv.example");
    // A page: Save As shows its options panel.
    selectOnly({"http://www.quorv.example/"});
  }

  // The rectangle of the first window of the thread the command opens
  // over the main window, which is then cancelled.
  RECT openedBy(int commandId) {
    RECT bounds = {};
    DialogDriver driver({[&] {
      HWND active = GetActiveWindow();
      if (!active || active == window || !IsWindowVisible(active)) return false;
      // Let a sheet or dialog that places itself once it is up do so.
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessageA(active, &message)) {
          TranslateMessage(&message);
          DispatchMessageA(&message);
        }
      }
      GetWindowRect(active, &bounds);
      PostMessageA(active, WM_COMMAND, IDCANCEL, 0);
      return true;
    }});
    command(commandId);
    EXPECT_TRUE(driver.finished());
    return bounds;
  }

  void expectInsideWorkArea(const RECT& bounds) {
    EXPECT_GT(bounds.right - bounds.left, 200);
    EXPECT_GE(bounds.left, work.left);
    EXPECT_GE(bounds.top, work.top);
    EXPECT_LE(bounds.right, work.right);
    EXPECT_LE(bounds.bottom, work.bottom);
  }

  ModalCalls calls;
  RECT work = {};
};

}  // namespace

TEST_F(DialogPlacement, PropertiesSaveAsAndFindOpenInsideTheWorkArea) {
  const int commands[] = {IDM_PROPERTIES, IDM_SAVE_AS, IDM_FIND};
  for (int commandId : commands) {
    SCOPED_TRACE(commandId);
    expectInsideWorkArea(openedBy(commandId));
  }
}
