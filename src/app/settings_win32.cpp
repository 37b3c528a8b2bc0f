/*
 * Carries the shared Settings record between the registry, the main window and memory. Loading
 * decodes one binary value into programSettings(); saving runs the store's hooks, measures the
 * window and the list, and writes the encoded record back. The startupComplete flag gates saving
 * alone. The placement functions use the record as it stands, so they belong after loadSettings().
 */
#include "app/settings_win32.h"

#include <commctrl.h>

#include "app/settings_registry_win32.h"

namespace {

constexpr const char* kConfigurationValue = "Configuration";
constexpr int kColumnCount = 6;

bool startupComplete = false;

void recordWindowPlacement(HWND mainWindow, Settings* settings) {
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof placement;
  if (!mainWindow || !GetWindowPlacement(mainWindow, &placement)) return;
  // The normal position is the restored rectangle even while the window is maximized or minimized,
  // so the size to return to is not lost.
  const RECT& normal = placement.rcNormalPosition;
  recordPlacement(settings, normal.left, normal.top, normal.right, normal.bottom,
                  placement.showCmd == SW_SHOWMAXIMIZED);
}

// A column the list does not have keeps its stored width.
void recordColumnWidths(HWND documentList, Settings* settings) {
  if (!documentList) return;
  for (int i = 0; i < kColumnCount; ++i) {
    LVCOLUMNA column = {};
    column.mask = LVCF_WIDTH;
    if (SendMessageA(documentList, LVM_GETCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column))) {
      settings->columnWidths[i] = column.cx;
    }
  }
}

}  // namespace

void loadSettings() {
  Settings& settings = programSettings();
  RegistryKey key;
  uint8_t bytes[kSettingsSize];
  DWORD type = 0;
  // The length stays -1 when the key does not open, just as after a failed read. The bytes are
  // then unset, and the length is what tells decodeSettings() so.
  int32_t length = -1;
  // A value longer than the record fails to read and so counts as odd-sized.
  if (key.open(RegistryRoot::CurrentUser, kProgramKey, KEY_QUERY_VALUE)) {
    length = key.readBytes(kConfigurationValue, bytes, sizeof bytes, &type);
  }
  settings = decodeSettings(bytes, length, type == REG_BINARY);
}

void saveSettings(HWND mainWindow, HWND documentList, const SettingsSaveHooks* hooks) {
  if (!startupComplete) return;
  Settings& settings = programSettings();
  // The hooks run before the record is encoded, so a change they make to the shared settings is
  // still written.
  if (hooks && hooks->saveHiddenLists) hooks->saveHiddenLists(hooks->context);
  if ((settings.optionFlags & settings_flags::kResetBrowserOptions) && hooks && hooks->resetOfflineSetting) {
    hooks->resetOfflineSetting(hooks->context);
  }
  recordWindowPlacement(mainWindow, &settings);
  recordColumnWidths(documentList, &settings);
  uint8_t bytes[kSettingsSize];
  encodeSettings(settings, bytes);
  RegistryKey key;
  // Creating instead of opening lets the first save succeed when the key does not exist yet.
  if (key.create(RegistryRoot::CurrentUser, kProgramKey, KEY_SET_VALUE)) {
    key.writeBytes(kConfigurationValue, REG_BINARY, bytes, sizeof bytes);
  }
}

void setStartupComplete(bool complete) { startupComplete = complete; }

bool isStartupComplete() { return startupComplete; }

void forgetPlacementIfAnotherInstanceRuns() {
  // Must run before this instance creates its own main window, which the search would find as
  // well, and after loadSettings(), which would bring the placement back.
  if (FindWindowA("QV_ZEVO", nullptr)) forgetPlacementForSecondInstance(&programSettings());
}

bool applyStoredPlacement(HWND mainWindow, const Settings& settings) {
  if (!isStoredPlacementUsable(settings, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN))) return false;
  return SetWindowPos(mainWindow, nullptr, settings.windowLeft, settings.windowTop, settings.windowWidth,
                      settings.windowHeight, SWP_NOACTIVATE | SWP_NOZORDER) != 0;
}

int startupShowCommand(int show, const Settings& settings) {
  // A program started without show flags gets SW_SHOWDEFAULT, which asks
  // for the normal state as SW_SHOWNORMAL does.
  bool normal = show == SW_SHOWNORMAL || show == SW_SHOWDEFAULT;
  // With the maximized flag set, SW_SHOWNORMAL becomes SW_SHOWMAXIMIZED, but an explicit
  // SW_SHOWMINIMIZED is passed on unchanged.
  if (normal && (settings.optionFlags & settings_flags::kMaximized)) return SW_SHOWMAXIMIZED;
  return show;
}
