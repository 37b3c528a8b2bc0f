/*
 * Sends help requests to answerDialogHelp and checks which help and menu calls come out.
 * HelpedDialog owns a dialog with four buttons, while a ModalRecorder collects the calls made
 * meanwhile. A request finds its answer through the pair map installed on the dialog, so each test
 * installs a map, asks for help and then compares the record. The choice of help file belongs to
 * the whole program and not to a dialog, so the tests that change it end by calling
 * initHelpFilePath again.
 */
#include "app/dialog_help_win32.h"

#include <htmlhelp.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modal_recorder_win32.h"
#include "test_paths.h"

namespace {

// The help map of the Find dialog.
const DWORD kFindMap[] = {101, 41, 102, 42, 103, 43, 104, 44, 1, 45};

// Help messages go to answerDialogHelp before anything else. The map is released at WM_DESTROY, so
// a dialog that is simply destroyed gives it up too. TRUE for WM_INITDIALOG lets the system set
// the first focus.
INT_PTR CALLBACK helpedDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (answerDialogHelp(dialog, message, wParam, lParam)) return TRUE;
  if (message == WM_DESTROY) releaseDialogHelp(dialog);
  return message == WM_INITDIALOG;
}

// A real dialog (so that it has DWLP_USER) with a few child controls.
class HelpedDialog {
 public:
  HelpedDialog() {
    // A dialog template in memory: the three zero words after the header mean no menu, the
    // standard dialog class and an empty title. The system wants the template on a DWORD boundary,
    // hence the alignment.
    struct {
      DLGTEMPLATE header;
      WORD menu, windowClass, title;
    } __attribute__((aligned(4))) blank = {};
    blank.header.style = WS_POPUP;
    blank.header.cx = 200;
    blank.header.cy = 100;
    dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), &blank.header, nullptr, helpedDialogProcedure, 0);
    // The first three ids have entries in kFindMap and 999 has none, so controls[3] is the button
    // without help.
    for (int id : {101, 102, 1, 999}) {
      controls.push_back(CreateWindowExA(0, "BUTTON", "b", WS_CHILD, 0, 0, 10, 10, dialog,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr));
    }
  }
  ~HelpedDialog() { DestroyWindow(dialog); }

  // Fills in what F1 on the window would send. The handle may belong to another dialog, which
  // gives a familiar control id with a foreign window.
  bool help(HWND window, int contextType = HELPINFO_WINDOW) {
    HELPINFO info = {};
    info.cbSize = sizeof info;
    info.iContextType = contextType;
    info.iCtrlId = GetDlgCtrlID(window);
    info.hItemHandle = window;
    return answerDialogHelp(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  }
  bool contextMenu(HWND window) {
    // The position 5, 5 stands for a mouse click; -1, -1 would mean that the menu was asked for
    // from the keyboard.
    return answerDialogHelp(dialog, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(5, 5));
  }

  HWND dialog;
  std::vector<HWND> controls;
};

const std::vector<DWORD> kFindPairs(kFindMap, kFindMap + 10);

}  // namespace

TEST(DialogHelp, HelpOnAControlAsksForTheMapOfTheDialog) {
  ModalRecorder recorder;
  HelpedDialog dialog;
  ASSERT_NE(dialog.dialog, nullptr);
  // The count is in pairs, not in DWORDs: 5 covers the ten values.
  installDialogHelpPairs(dialog.dialog, kFindMap, 5);

  EXPECT_TRUE(dialog.help(dialog.controls[0]));
  EXPECT_TRUE(dialog.contextMenu(dialog.controls[3]));
  ASSERT_EQ(recorder.calls().size(), 2u);
  const RecordedCall& help = recorder.calls()[0];
  EXPECT_EQ(help.kind, "winHelp");
  EXPECT_EQ(help.window, dialog.controls[0]);
  EXPECT_EQ(help.text, helpFilePath());
  EXPECT_EQ(help.style, static_cast<UINT>(HELP_WM_HELP));
  EXPECT_EQ(help.helpMap, kFindPairs);
  // A control without an entry still goes to the help system, which gives
  // its own answer.
  const RecordedCall& menu = recorder.calls()[1];
  EXPECT_EQ(menu.window, dialog.controls[3]);
  EXPECT_EQ(menu.style, static_cast<UINT>(HELP_CONTEXTMENU));
  EXPECT_EQ(menu.helpMap, kFindPairs);
}

TEST(DialogHelp, OtherRequestsAndDialogsWithoutAMapAreNotHandled) {
  ModalRecorder recorder;
  HelpedDialog dialog;
  HelpedDialog other;
  ASSERT_NE(dialog.dialog, nullptr);
  // No map yet, and a map id that does not exist.
  EXPECT_FALSE(dialog.help(dialog.controls[0]));
  installDialogHelp(dialog.dialog, 9999);
  EXPECT_FALSE(dialog.contextMenu(dialog.controls[0]));

  installDialogHelpPairs(dialog.dialog, kFindMap, 5);
  EXPECT_FALSE(dialog.help(dialog.controls[0], HELPINFO_MENUITEM));
  EXPECT_FALSE(dialog.help(other.controls[0]));  // not a child of this dialog
  // 101 is the id of a button with an entry, so the refusal rests on the message alone.
  EXPECT_FALSE(answerDialogHelp(dialog.dialog, WM_COMMAND, 101, 0));
  releaseDialogHelp(dialog.dialog);
  EXPECT_FALSE(dialog.help(dialog.controls[0]));
  EXPECT_TRUE(recorder.calls().empty());
}

TEST(DialogHelp, ReinstallingReplacesTheMapAndTheCopyIsTerminated) {
  ModalRecorder recorder;
  HelpedDialog dialog;
  installDialogHelpPairs(dialog.dialog, kFindMap, 5);
  // The array goes on after the two pairs installed here, so the recorded map can end after four
  // values only if the copy has an end mark of its own.
  installDialogHelpPairs(dialog.dialog, kFindMap, 2);
  EXPECT_TRUE(dialog.help(dialog.controls[1]));
  ASSERT_EQ(recorder.calls().size(), 1u);
  EXPECT_EQ(recorder.calls()[0].helpMap, std::vector<DWORD>(kFindMap, kFindMap + 4));
}

TEST(DialogHelp, HelpFileNextToTheProgramOrTheBareName) {
  char program[MAX_PATH];
  GetModuleFileNameA(nullptr, program, sizeof program);
  std::string besideProgram(program);
  // Keeps the folder with its backslash: C:\t\a.exe gives C:\t\zevo.hlp. Without a backslash, npos
  // + 1 wraps to 0 and the bare name is left.
  besideProgram = besideProgram.substr(0, besideProgram.rfind('\\') + 1) + "zevo.hlp";
  DeleteFileA(besideProgram.c_str());
  initHelpFilePath();
  EXPECT_STREQ(helpFilePath(), "zevo.hlp");

  ASSERT_TRUE(writeTestFile(besideProgram, "help"));
  initHelpFilePath();
  // The path was settled by the call above, so the file can go before the comparison.
  DeleteFileA(besideProgram.c_str());
  EXPECT_STRCASEEQ(helpFilePath(), besideProgram.c_str());
  initHelpFilePath();
}

// Without the Windows Help viewer the same requests open zevo.chm: F1 the
// control's page, a right click "What's This?" and then the page.
TEST(DialogHelp, HtmlHelpOpensTheControlsPage) {
  ModalRecorder recorder;
  std::string folder = makeScratchFolder() + "\\";
  ASSERT_TRUE(writeTestFile(folder + "zevo.chm", "help"));
  chooseHelpFiles(folder.c_str(), false);
  std::string chm = htmlHelpFilePath();
  HelpedDialog dialog;
  installDialogHelpPairs(dialog.dialog, kFindMap, 5);

  EXPECT_TRUE(dialog.help(dialog.controls[0]));
  EXPECT_TRUE(dialog.help(dialog.controls[3]));  // no entry: nothing opens
  recorder.chooseFromMenus(1);
  EXPECT_TRUE(dialog.contextMenu(dialog.controls[1]));
  recorder.chooseFromMenus(0);
  EXPECT_TRUE(dialog.contextMenu(dialog.controls[2]));  // the menu dismissed
  EXPECT_TRUE(dialog.contextMenu(dialog.controls[3]));  // no entry: no menu
  // Called before the assertions, since a failed ASSERT_EQ returns at once and would leave the
  // scratch folder's file chosen for later tests.
  initHelpFilePath();

  const std::vector<RecordedCall>& calls = recorder.calls();
  // Five requests leave four calls: a page for controls[0], a menu and a page for controls[1], and
  // a menu for controls[2].
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, "htmlHelp");
  EXPECT_EQ(calls[0].window, dialog.dialog);  // the help window outlives the dialog's controls
  EXPECT_EQ(calls[0].text, chm + "::/find_what.html");
  EXPECT_EQ(calls[0].style, static_cast<UINT>(HH_DISPLAY_TOPIC));
  EXPECT_EQ(calls[1].kind, "popupMenu");
  EXPECT_EQ(calls[1].window, dialog.controls[1]);
  // With TPM_RETURNCMD the chosen command comes back as the return value instead of as a
  // WM_COMMAND to the window.
  EXPECT_EQ(calls[1].style & TPM_RETURNCMD, static_cast<UINT>(TPM_RETURNCMD));
  ASSERT_EQ(calls[1].menuItems.size(), 1u);
  EXPECT_EQ(calls[1].menuItems[0].text, "&What's This?");
  EXPECT_EQ(calls[2].kind, "htmlHelp");
  EXPECT_EQ(calls[2].text, chm + "::/find_domain.html");
  EXPECT_EQ(calls[3].kind, "popupMenu");
}
