#include "profile/preferences_win32.h"

#include <commdlg.h>

#include <initializer_list>

#include "app/command_line.h"
#include "app/dialog_help_win32.h"
#include "app/message_box_win32.h"
#include "app/modal_calls_win32.h"
#include "app/settings.h"
#include "app/store_links_win32.h"
#include "cache/cache_index.h"
#include "cache/document_store.h"
#include "extract/file_helpers.h"
#include "format/string_helpers.h"
#include "profile/preferences_choices.h"
#include "profile/profile_discovery.h"
#include "resource.h"
#include "toolkit/file_helpers_win32.h"

namespace {

// The two option bits this dialog edits; acceptPreferences clears them and carries the other bits
// over unchanged.
constexpr uint32_t kOfflineFlags = settings_flags::kAdjustBrowserOptions | settings_flags::kResetBrowserOptions;
constexpr int kFilterCapacity = 520;

// One dialog at a time: it is modal over the main window.
struct PreferencesState {
  // The list position the directory field was last filled for; -1 before the first filling.
  int lastPosition;
  // Outlives the dialog window, so that showPreferences can read it afterwards.
  bool directoryChanged;
};
PreferencesState state;

int selectedPosition(HWND dialog) {
  LRESULT position = SendDlgItemMessageA(dialog, IDC_PREFERENCES_PROFILE, CB_GETCURSEL, 0, 0);
  return position == CB_ERR ? kProfilePositionNone : static_cast<int>(position);
}

// The ProfileSelection a position of the list stands for.
void selectionOfPosition(HWND dialog, int position, ProfileText& out) {
  out[0] = 0;
  if (position == kProfilePositionCurrent) {
    out[0] = kCurrentUserMarker;
    out[1] = 0;
  } else if (position >= kProfilePositionFirstName) {
    LRESULT length = SendDlgItemMessageA(dialog, IDC_PREFERENCES_PROFILE, CB_GETLBTEXTLEN, position, 0);
    // CB_GETLBTEXT takes no buffer size, so the length is checked first. It excludes the NUL,
    // hence >=; a name that doesn't fit leaves the selection empty.
    if (length == CB_ERR || length >= static_cast<LRESULT>(sizeof out)) return;
    SendDlgItemMessageA(dialog, IDC_PREFERENCES_PROFILE, CB_GETLBTEXT, position, reinterpret_cast<LPARAM>(out));
  }
}

void addLoadedString(HWND combo, int id) {
  char text[kProfileTextCapacity] = "";
  LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
  SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

void fillProfileList(HWND dialog) {
  HWND combo = GetDlgItem(dialog, IDC_PREFERENCES_PROFILE);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  addLoadedString(combo, IDS_PROFILE_NONE);
  int position = kProfilePositionNone;
  ItemArray* profiles = listNetscapeProfiles();
  if (profiles && profiles->count() > 0) {
    addLoadedString(combo, IDS_PROFILE_CURRENT);
    ProfileText current;
    getProfileSelection(current);
    for (int32_t i = 0; i < profiles->count(); ++i) {
      SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(profiles->at(i)->name()));
    }
    // While the run shows the command line's directory, the dialog starts
    // at "(None)", which shows it.
    if (!*runCacheDirectory()) position = profilePositionOf(current, profiles);
  }
  delete profiles;
  SendMessageA(combo, CB_SETCURSEL, position, 0);
}

// The cache directory field follows the profile: only "(None)" lets the
// user name a directory, which is the one of this run's command line, the
// program's own "Cache" value or Netscape's; a profile shows its own.
void profileChoiceChanged(HWND dialog) {
  int position = selectedPosition(dialog);
  // Choosing the same entry again must not overwrite a directory the user has typed.
  if (position == state.lastPosition) return;
  state.lastPosition = position;
  bool none = position == kProfilePositionNone;
  for (int control : {IDC_PREFERENCES_CACHE_LABEL, IDC_PREFERENCES_CACHE, IDC_PREFERENCES_BROWSE_CACHE}) {
    enableControl(dialog, control, none);
  }
  ProfileText selection, directory;
  selectionOfPosition(dialog, position, selection);
  if (none && *runCacheDirectory()) {
    copyBounded(directory, runCacheDirectory(), sizeof directory);
  } else {
    getCacheDirectory(selection, directory);
  }
  SetDlgItemTextA(dialog, IDC_PREFERENCES_CACHE, directory);
}

void initPreferences(HWND dialog) {
  // No list position is -1, so the first profileChoiceChanged gets past its early return and fills
  // the field.
  state = PreferencesState{-1, false};
  fillProfileList(dialog);
  SendDlgItemMessageA(dialog, IDC_PREFERENCES_BROWSER, EM_LIMITTEXT, kProfileTextCapacity, 0);
  ProfileText browser;
  getBrowserPath(browser);
  SetDlgItemTextA(dialog, IDC_PREFERENCES_BROWSER, browser);
  profileChoiceChanged(dialog);
  uint32_t flags = programSettings().optionFlags;
  CheckDlgButton(dialog, IDC_PREFERENCES_ADJUST,
                 (flags & settings_flags::kAdjustBrowserOptions) ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, IDC_PREFERENCES_RESET,
                 (flags & settings_flags::kResetBrowserOptions) ? BST_CHECKED : BST_UNCHECKED);
  installDialogHelp(dialog, IDR_HELP_MAP_PREFERENCES);
}

// An empty text stands for no open store, so callers need no null check.
const char* storeCacheDirectoryText() { return programStore() ? programStore()->cacheDirectory() : ""; }
const char* storeProfileText() { return programStore() ? programStore()->profile() : ""; }

void browseForFile(HWND dialog, int button) {
  bool forBrowser = button == IDC_PREFERENCES_BROWSE_BROWSER;
  char filter[kFilterCapacity];
  formatResourceString(forBrowser ? IDS_FILTER_PROGRAMS : IDS_FILTER_CACHE_DATABASE, filter, sizeof filter, true);
  char file[MAX_PATH];
  // The buffer carries the suggested name in and the chosen path out.
  copyBounded(file, forBrowser ? "netscape.exe" : "FAT.DB", sizeof file);
  OPENFILENAMEA choice = {};
  choice.lStructSize = sizeof choice;
  choice.hwndOwner = dialog;
  choice.lpstrFilter = filter;
  choice.nFilterIndex = 1;
  choice.lpstrFile = file;
  choice.nMaxFile = sizeof file;
  // OFN_NOCHANGEDIR keeps browsing from moving the program's current directory, on which relative
  // paths depend.
  choice.Flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (!forBrowser && *storeCacheDirectoryText()) choice.lpstrInitialDir = storeCacheDirectoryText();
  if (!GetOpenFileNameA(&choice)) return;
  if (forBrowser) {
    SetDlgItemTextA(dialog, IDC_PREFERENCES_BROWSER, file);
    return;
  }
  char folder[MAX_PATH];
  // The user points at the database file, but the field takes the folder that holds it.
  if (folderOfFilePath(file, folder, sizeof folder)) SetDlgItemTextA(dialog, IDC_PREFERENCES_CACHE, folder);
}

void refuse(HWND dialog, int control, MessageCode code) {
  // Focus moves first, so the user is back in the field at fault once the message is closed.
  SetFocus(GetDlgItem(dialog, control));
  showMessage(dialog, code);
}

// The browser's verification setting that the program changed belongs to
// the profile in use; a new profile gets it put back first.
void resetOfflineSettingOfProfileInUse() {
  const SettingsSaveHooks* hooks = storeSaveHooks();
  if (hooks && hooks->resetOfflineSetting) hooks->resetOfflineSetting(hooks->context);
}

void acceptPreferences(HWND dialog) {
  Settings& settings = programSettings();
  uint32_t flags = settings.optionFlags & ~kOfflineFlags;
  if (IsDlgButtonChecked(dialog, IDC_PREFERENCES_ADJUST) == BST_CHECKED) flags |= settings_flags::kAdjustBrowserOptions;
  if (IsDlgButtonChecked(dialog, IDC_PREFERENCES_RESET) == BST_CHECKED) flags |= settings_flags::kResetBrowserOptions;

  // Only a program the user named is checked: an empty field takes the one
  // the system knows, and without one (a computer without Navigator) no
  // browser is stored, which opening a document then reports.
  ProfileText browser;
  GetDlgItemTextA(dialog, IDC_PREFERENCES_BROWSER, browser, sizeof browser);
  bool named = browser[0] != 0;
  if (!named && (!defaultBrowserPath(browser) || !isFile(browser))) browser[0] = 0;
  if (named && !isFile(browser)) {
    refuse(dialog, IDC_PREFERENCES_BROWSER, kNotValidProgramFile);
    return;
  }

  int position = selectedPosition(dialog);
  ProfileText selection, directory;
  selectionOfPosition(dialog, position, selection);
  directory[0] = 0;
  if (position < kProfilePositionFirstName) GetDlgItemTextA(dialog, IDC_PREFERENCES_CACHE, directory, sizeof directory);
  if (position >= kProfilePositionFirstName || !directory[0]) profileCacheDirectory(selection, directory);
  if (!isValidCacheDirectory(directory)) {
    refuse(dialog, IDC_PREFERENCES_CACHE, kNotValidCacheDirectory);
    return;
  }

  bool changed = compareNoCase(directory, storeCacheDirectoryText()) != 0;
  // The command line's directory, shown at "(None)", stays stored nowhere
  // while the user keeps it, and the profile stored and its verification
  // setting stay as they are; a profile or another directory ends it and is
  // stored like any other choice.
  bool keepRunDirectory = *runCacheDirectory() && position == kProfilePositionNone && !changed;
  if (!keepRunDirectory) {
    ProfileText current;
    if ((flags & settings_flags::kResetBrowserOptions) &&
        !isSameProfile(selection, storeProfileText(), currentNetscapeUser(current))) {
      resetOfflineSettingOfProfileInUse();
    }
    setRunCacheDirectory("");
    storeProfileSelection(selection);
    if (!selection[0]) storeCacheDirectory(directory);
  }
  storeBrowserPath(browser);
  settings.optionFlags = flags;
  state.directoryChanged = changed;
  EndDialog(dialog, IDOK);
}

void handleCommand(HWND dialog, int control, int notification) {
  switch (control) {
    case IDC_PREFERENCES_BROWSE_BROWSER:
    case IDC_PREFERENCES_BROWSE_CACHE:
      browseForFile(dialog, control);
      break;
    case IDC_PREFERENCES_PROFILE:
      // The list sends other notifications too, such as opening and closing; they leave the field
      // alone.
      if (notification == CBN_SELCHANGE) profileChoiceChanged(dialog);
      break;
    case IDOK:
      acceptPreferences(dialog);
      break;
    case IDCANCEL:
      // Leaves without storing anything; directoryChanged is still false.
      EndDialog(dialog, IDCANCEL);
      break;
    default:
      break;
  }
}

INT_PTR CALLBACK preferencesProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Help gets each message first, and one it answers goes no further.
  if (answerDialogHelp(dialog, message, wParam, lParam)) return TRUE;
  switch (message) {
    case WM_INITDIALOG:
      initPreferences(dialog);
      return TRUE;
    case WM_COMMAND:
      handleCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_NCDESTROY:
      // Undoes installDialogHelp as the window goes away, whichever button ended the dialog.
      releaseDialogHelp(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

bool showPreferences(HWND owner) {
  state.directoryChanged = false;
  INT_PTR result = modalCalls().dialogBoxParam(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_PREFERENCES), owner,
                                               preferencesProcedure, 0);
  // True asks for both OK and another directory. Cancelling, or a dialog that could not be opened,
  // gives false.
  return result == IDOK && state.directoryChanged;
}
