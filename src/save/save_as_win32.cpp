/*
 * Runs one Save As command from the choice of a target to the written files. saveSelection takes
 * over the document list, points runningCommand at a command on its stack and calls
 * showSaveDialog, which asks for the path and options and fills an extractor. The extraction then
 * runs under the progress dialog, reporting and asking through saveAsHost. The dialog hooks, the
 * host and askDuplicate find the command through runningCommand, so it must be set before the
 * first dialog and cleared before saveSelection returns. A cancel is a flag in the command and not
 * an error code, so it shows no message.
 */
#include "save/save_as_win32.h"

#include <commdlg.h>
#include <dlgs.h>
#include <string.h>

#include <new>

#include "app/dialog_help_win32.h"
#include "app/message_box_win32.h"
#include "app/modal_calls_win32.h"
#include "app/settings.h"
#include "app/work_area_win32.h"
#include "base/item_array.h"
#include "cache/document.h"
#include "cache/document_store.h"
#include "extract/extractor.h"
#include "format/string_helpers.h"
#include "resource.h"
#include "save/progress_dialog_win32.h"
#include "toolkit/file_helpers_win32.h"
#include "toolkit/frame_services_win32.h"
#include "views/viewed_store.h"

namespace {

// Box i stands for bit i of the save options, so the control numbers from
// IDC_SAVE_TEXT_FOLLOW_INTERNAL on must be consecutive and in the order of the bits.
constexpr int kOptionBoxCount = 7;
// The extension that goes into a filter list three times: a cached name may
// have one of any length, the list's buffer has a fixed size.
constexpr int32_t kFilterExtensionLength = 32;
// 3 * 32 + 120 = 216 bytes, which leaves 120 for the fixed text of the filter and its NULs.
constexpr int kFilterCapacity = 3 * kFilterExtensionLength + 120;

// The state of the one Save As command that runs.
struct SaveCommand {
  // Set when the save dialog returns without a path or the duplicate question is cancelled. Cancel
  // in the progress dialog does not set it; that stop travels through the message pump.
  bool cancelled = false;
  bool pageSelected = false;
  bool multiple = false;
  // Stays set when showSaveDialog fails after creating it; saveSelection destroys it on every
  // path.
  Extractor* extractor = nullptr;
  char multipleFiles[MAX_PATH] = {};
};

// Non-null while a command runs, which also keeps a second one from starting while a dialog or the
// pump dispatches messages.
SaveCommand* runningCommand = nullptr;

// Tells the progress dialog what the job does, and asks through the dialog.
class SaveAsHost : public ExtractionHost {
 public:
  // The leading :: is needed: without it the name would find this member, which would call itself
  // without end.
  uint32_t askDuplicate(const char* name, uint32_t answer) override { return ::askDuplicate(name, answer); }
  bool cancelled() override { return runningCommand && runningCommand->cancelled; }
  void showItem(const char* url, const char* localName) override { setProgressText(url, localName); }
  void showProgress(int32_t position, int32_t total) override { setProgress(position, total); }
};

SaveAsHost saveAsHost;

// Shows bit i in box i: options of 5 (binary 101) check the first and third box. optionsFromBoxes
// is the inverse, so a change to the mapping belongs in both.
void checkOptionBoxes(HWND panel, uint32_t options) {
  for (int i = 0; i < kOptionBoxCount; ++i) {
    CheckDlgButton(panel, IDC_SAVE_TEXT_FOLLOW_INTERNAL + i, (options >> i) & 1 ? BST_CHECKED : BST_UNCHECKED);
  }
}

uint32_t optionsFromBoxes(HWND panel) {
  uint32_t options = 0;
  for (int i = 0; i < kOptionBoxCount; ++i) {
    if (IsDlgButtonChecked(panel, IDC_SAVE_TEXT_FOLLOW_INTERNAL + i) == BST_CHECKED) options |= 1u << i;
  }
  return options;
}

// The help macro AL("SAVEDLG",1): the topics of the keyword SAVEDLG.
void showSaveHelp(HWND window) { showKeywordTopics(window, "SAVEDLG"); }

// Some versions of the common dialogs tell the hook of the Help button
// (CDN_HELP), others only the owner window (a registered message): the
// dialog's own procedure is wrapped while it runs, so that the button
// opens the help either way.
WNDPROC saveDialogProcedure = nullptr;

LRESULT CALLBACK helpButtonProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == pshHelp && HIWORD(wParam) == BN_CLICKED) {
    showSaveHelp(dialog);
    // Returning without the former procedure keeps a dialog that also sends CDN_HELP from opening
    // the help a second time.
    return 0;
  }
  return CallWindowProcA(saveDialogProcedure, dialog, message, wParam, lParam);
}

void onSaveDialogNotify(HWND panel, const OFNOTIFYA& notice) {
  SaveCommand* command = runningCommand;
  switch (notice.hdr.code) {
    case CDN_FILEOK:
      if (command->pageSelected) {
        // This happens before GetSaveFileNameA returns, so showSaveDialog already reads the new
        // options from the settings. Bits outside kAll are kept, and without a page there are no
        // boxes to read.
        Settings& settings = programSettings();
        settings.saveOptions = (settings.saveOptions & ~save_options::kAll) | optionsFromBoxes(panel);
      }
      break;
    case CDN_INITDONE:
      // Grown by the options panel after it was placed.
      placeInsideWorkArea(GetParent(panel));
      break;
    case CDN_HELP:
      showSaveHelp(panel);
      break;
    case CDN_SELCHANGE:
      // Browsing writes the selected file's name into the box; a multiple
      // save has no name of its own to offer.
      if (command->multiple) SetDlgItemTextA(GetParent(panel), edt1, command->multipleFiles);
      break;
    default:
      break;
  }
}

UINT_PTR CALLBACK saveDialogHook(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  SaveCommand* command = runningCommand;
  if (!command) return 0;
  if (answerDialogHelp(panel, message, wParam, lParam)) return TRUE;
  switch (message) {
    case WM_INITDIALOG:
      installDialogHelp(panel, IDR_HELP_MAP_SAVE_OPTIONS);
      // The panel is a child of the actual dialog, so the wrapped window is its parent. The former
      // procedure is kept for helpButtonProcedure to pass messages on, and is put back at
      // WM_DESTROY.
      saveDialogProcedure = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrA(GetParent(panel), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(helpButtonProcedure)));
      // The box shows a fixed text for several documents; only the folder of the result is used.
      if (command->multiple) EnableWindow(GetDlgItem(GetParent(panel), edt1), FALSE);
      if (command->pageSelected) checkOptionBoxes(panel, programSettings().saveOptions);
      return TRUE;
    case WM_NOTIFY:
      onSaveDialogNotify(panel, *reinterpret_cast<const OFNOTIFYA*>(lParam));
      return 0;
    case WM_DESTROY:
      releaseDialogHelp(panel);
      if (saveDialogProcedure) {
        SetWindowLongPtrA(GetParent(panel), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(saveDialogProcedure));
        saveDialogProcedure = nullptr;
      }
      return 0;
    default:
      return 0;
  }
}

// The filter list for one document: its type's, then all files.
void buildFilter(const SaveItem& item, char* filter, int capacity) {
  int32_t type = item.document()->typeNumber();
  if (type == 0) {
    formatResourceString(IDS_FILTER_HTML, filter, capacity, true);
    return;
  }
  if (type == 1) {
    formatResourceString(IDS_FILTER_TEXT, filter, capacity, true);
    return;
  }
  // The type is neither 0 nor 1, so the last extension of the local name decides: "a.tar.gz" gives
  // "gz". A name without a dot, or ending in one, gets the list of all files only.
  const char* dot = strrchr(item.localName(), '.');
  if (!dot || !dot[1]) {
    formatResourceString(IDS_FILTER_ALL_FILES, filter, capacity, false);
    return;
  }
  char extension[kFilterExtensionLength + 1];
  char upper[kFilterExtensionLength + 1];
  copyBounded(extension, dot + 1, sizeof extension);
  // A '#' would end the filter text early.
  replaceByte(extension, '#', '-');
  copyBounded(upper, extension, sizeof upper);
  CharUpperA(upper);
  formatResourceString(IDS_FILTER_EXTENSION, filter, capacity, true, upper, extension, extension);
}

bool anyPage(const ItemArray& documents) {
  for (NamedItem* item : documents) {
    if (static_cast<Document*>(item)->typeNumber() == 0) return true;
  }
  return false;
}

// Asks for the path and fills command->extractor. kSuccess also covers a cancel, so the caller
// must look at command->cancelled as well. A single document is wrapped in a SaveItem first,
// because its local name is what the dialog proposes; several documents are added directly once
// the folder is known.
MessageCode showSaveDialog(SaveCommand* command, const ItemArray& documents) {
  command->pageSelected = anyPage(documents);
  command->multiple = documents.count() > 1;
  char filter[kFilterCapacity];
  char fileName[MAX_PATH] = {};
  OPENFILENAMEA dialog = {};
  dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
  dialog.hwndOwner = frameServices().frameWindow();
  dialog.hInstance = GetModuleHandleA(nullptr);
  dialog.lpstrFilter = filter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = fileName;
  dialog.nMaxFile = sizeof fileName;
  dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  dialog.lpfnHook = saveDialogHook;
  // Only a page brings the options panel. A single document of another type gets neither template
  // nor hook, so saveDialogHook does not run for it.
  if (command->pageSelected) {
    dialog.Flags |= OFN_SHOWHELP | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    dialog.lpTemplateName = MAKEINTRESOURCEA(IDD_SAVE_OPTIONS);
  }
  SaveItem* single = nullptr;
  if (!command->multiple) {
    single = new (std::nothrow) SaveItem(static_cast<Document*>(documents.at(0)), false);
    if (!single || single->status() != 0) {
      delete single;
      return kOutOfMemory;
    }
    dialog.Flags |= OFN_OVERWRITEPROMPT;
    buildFilter(*single, filter, sizeof filter);
    copyBounded(fileName, single->localName(), sizeof fileName);
  } else {
    // The text in the name box stands for the whole group, so it is not checked as a file name and
    // there is no overwrite prompt for it.
    dialog.Flags |= OFN_NOVALIDATE | OFN_SHOWHELP | OFN_ENABLEHOOK;
    formatResourceString(IDS_FILTER_ALL_FILES, filter, sizeof filter, false);
    LoadStringA(GetModuleHandleA(nullptr), IDS_MULTIPLE_FILES, command->multipleFiles, sizeof command->multipleFiles);
    copyBounded(fileName, command->multipleFiles, sizeof fileName);
  }
  if (!GetSaveFileNameA(&dialog)) {
    command->cancelled = true;
    delete single;
    return kSuccess;
  }
  uint32_t options = programSettings().saveOptions & save_options::kAll;
  // Without a page the panel was not shown, so a stored short-name option from an earlier save
  // must not take effect unseen.
  if (!command->pageSelected) options &= ~save_options::kShortFileNames;
  // The folder is the chosen path up to its file name.
  char folder[MAX_PATH];
  // The capacity counts the NUL: for "C:\tmp\page.htm" nFileOffset is 7, so 8 bytes hold "C:\tmp\"
  // with its closing backslash.
  copyBounded(folder, fileName, dialog.nFileOffset < sizeof folder ? dialog.nFileOffset + 1 : sizeof folder);
  MessageCode code = kOutOfMemory;
  command->extractor = createExtractor(*viewedStore(), folder, options, &saveAsHost, &code);
  if (!command->extractor) {
    delete single;
    return code;
  }
  if (single) {
    // The user may have changed the proposed name, so the item takes the part behind the folder.
    // Up to here each early return deletes the item; after addItem this function no longer does.
    if (!single->setLocalName(fileName + dialog.nFileOffset)) {
      delete single;
      return kOutOfMemory;
    }
    single->addFlags(SaveItem::kNamedByUser);
    return addItem(command->extractor, single) >= 0 ? kSuccess : kOutOfMemory;
  }
  for (NamedItem* item : documents) {
    // Cancelling a duplicate question during the adding sets this. The result is still kSuccess,
    // and saveSelection then skips the extraction.
    if (command->cancelled) break;
    // A skipped name gives -1 too and leaves the extractor sound; only a
    // failure ends the command, before anything is written.
    if (addDocument(command->extractor, static_cast<Document*>(item)) < 0 && extractorFailed(*command->extractor)) {
      return kOutOfMemory;
    }
  }
  return kSuccess;
}

struct DuplicateQuestion {
  const char* name;
  uint32_t answer;
};

int checkedChoice(HWND dialog) {
  for (int id = IDC_DUPLICATE_OVERWRITE; id <= IDC_DUPLICATE_AUTO_RENAME; ++id) {
    if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) return id;
  }
  return IDC_DUPLICATE_AUTO_RENAME;
}

INT_PTR CALLBACK duplicateProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const DuplicateQuestion* question = reinterpret_cast<const DuplicateQuestion*>(lParam);
      SendDlgItemMessageA(dialog, IDC_DUPLICATE_ICON, STM_SETICON,
                          reinterpret_cast<WPARAM>(LoadIconA(nullptr, MAKEINTRESOURCEA(32515))), 0);
      SetDlgItemTextA(dialog, IDC_DUPLICATE_FILE_NAME, question->name);
      // The mask drops the for-all flag, leaving a radio button's number. Anything outside the
      // range, such as an answer that holds no choice yet, preselects automatic renaming.
      int choice = static_cast<int>(question->answer & duplicate_answer::kChoiceMask);
      if (choice < IDC_DUPLICATE_OVERWRITE || choice > IDC_DUPLICATE_AUTO_RENAME) choice = IDC_DUPLICATE_AUTO_RENAME;
      CheckRadioButton(dialog, IDC_DUPLICATE_OVERWRITE, IDC_DUPLICATE_AUTO_RENAME, choice);
      placeInsideWorkArea(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          EndDialog(dialog, checkedChoice(dialog));
          return TRUE;
        case IDC_DUPLICATE_OK_FOR_ALL:
          // The choice and the flag share one result, which askDuplicate returns unchanged to its
          // caller.
          EndDialog(dialog, checkedChoice(dialog) | duplicate_answer::kForAll);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace

uint32_t askDuplicate(const char* name, uint32_t answer) {
  SaveCommand* command = runningCommand;
  if (command && command->cancelled) return duplicate_answer::kAutoRename;
  DuplicateQuestion question{name ? name : "", answer};
  // The last active popup is used because the frame window is disabled while the progress dialog
  // exists; without a popup this is the frame itself.
  HWND owner = GetLastActivePopup(frameServices().frameWindow());
  INT_PTR result = modalCalls().dialogBoxParam(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_DUPLICATE_NAME), owner,
                                               duplicateProcedure, reinterpret_cast<LPARAM>(&question));
  // Automatic renaming is also the reply after a cancel and when the dialog could not be made (0
  // or -1), so neither case leads to an overwrite.
  uint32_t reply = duplicate_answer::kAutoRename;
  if (result == IDCANCEL) {
    if (command) command->cancelled = true;
  } else if (result > 0) {
    reply = static_cast<uint32_t>(result);
  }
  // The time the user took to answer must not count as work, or the progress dialog would appear
  // at once.
  restartProgressDelay();
  return reply;
}

void saveSelection(ItemArray* documents) {
  // The list belongs to this function from the call on, so a refused command deletes it too.
  if (!documents || documents->count() == 0 || runningCommand || !viewedStore()) {
    delete documents;
    return;
  }
  SaveCommand command;
  runningCommand = &command;
  MessageCode code = showSaveDialog(&command, *documents);
  // The count comes from the extractor and not from the list, since skipped names are not in it.
  int32_t total = command.extractor ? extractorItemCount(*command.extractor) : 0;
  delete documents;
  if (code == kSuccess && !command.cancelled && command.extractor) {
    // A job that cannot show its progress is not run: without the dialog
    // there would be no way to cancel it.
    if (!openProgress(IDD_PROGRESS, 0, total)) {
      code = kOutOfMemory;
    } else {
      code = runExtraction(command.extractor);
      closeProgress();
    }
  }
  destroyExtractor(command.extractor);
  // Cleared before the message box, which runs its own message loop; by then the progress dialog
  // is closed and the frame window enabled again.
  runningCommand = nullptr;
  if (code != kSuccess) showMessage(frameServices().frameWindow(), code);
}
