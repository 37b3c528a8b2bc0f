#include "app/menu_help_win32.h"

#include <commctrl.h>
#include <string.h>

#include <new>

#include "app/main_window_win32.h"
#include "app/progress_win32.h"
#include "resource.h"
#include "toolkit/file_helpers_win32.h"

namespace {

// Packed records of the resource: {32-bit key, 16-bit string id}, ended by
// string id 0. Popup records come first with key 0; command keys are
// 0xFFFF0000 plus the command number.
constexpr uint32_t kRecordSize = 6;
constexpr uint32_t kCommandKeyMark = 0xFFFF0000u;
// The help texts are cut to this length.
constexpr int kHelpTextLength = 128;
// The part the status bar shows in simple mode.
constexpr WPARAM kSimplePart = 255;

struct MenuHelpRecord {
  uint32_t key;
  uint16_t stringId;
};

MenuHelpRecord* records = nullptr;
int recordCount = 0;

bool isPopupRecord(int index) {
  return index < recordCount && (records[index].key >> 16) != 0xFFFF && records[index].stringId != 0;
}

uint32_t keyOfHandle(HMENU menu) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(menu)); }

// Gives each popup met depth first the key of the next popup record; false
// once a command record comes up, which ends the walk.
bool fillPopupKeys(HMENU menu, int* next) {
  int count = GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    HMENU popup = GetSubMenu(menu, position);
    if (!popup) continue;
    if (!isPopupRecord(*next)) return false;
    records[(*next)++].key = keyOfHandle(popup);
    if (!fillPopupKeys(popup, next)) return false;
  }
  return true;
}

bool decodeRecords(const uint8_t* bytes, uint32_t size) {
  int count = 0;
  while ((count + 1) * kRecordSize <= size) {
    uint16_t stringId;
    memcpy(&stringId, bytes + count * kRecordSize + 4, sizeof stringId);
    if (stringId == 0) break;
    ++count;
  }
  records = new (std::nothrow) MenuHelpRecord[count ? count : 1];
  if (!records) return false;
  for (int i = 0; i < count; ++i) {
    memcpy(&records[i].key, bytes + i * kRecordSize, sizeof records[i].key);
    memcpy(&records[i].stringId, bytes + i * kRecordSize + 4, sizeof records[i].stringId);
  }
  recordCount = count;
  return true;
}

}  // namespace

bool loadMenuHelp(HWND window, HMENU menuBar) {
  releaseMenuHelp();
  uint32_t size = 0;
  uint8_t* bytes = loadResourceData(IDR_MENU_HELP, &size);
  if (!bytes) return false;
  bool decoded = decodeRecords(bytes, size);
  releaseResourceData(bytes);
  if (!decoded) return false;
  if (!isPopupRecord(0)) return true;
  records[0].key = keyOfHandle(GetSystemMenu(window, FALSE));
  int next = 1;
  fillPopupKeys(menuBar, &next);
  return true;
}

void releaseMenuHelp() {
  delete[] records;
  records = nullptr;
  recordCount = 0;
}

uint16_t menuHelpStringId(uintptr_t key, bool byHandle) {
  // Popup records whose keys were never filled hold 0.
  if (byHandle && key == 0) return 0;
  uint32_t wanted = byHandle ? static_cast<uint32_t>(key) : (kCommandKeyMark | (key & 0xFFFF));
  for (int i = 0; i < recordCount; ++i) {
    if (records[i].key == wanted) return records[i].stringId;
  }
  return 0;
}

void showMenuHelp(MainWindow& frame, uintptr_t key, bool byHandle) {
  char text[kHelpTextLength + 1] = "";
  uint16_t stringId = menuHelpStringId(key, byHandle);
  if (stringId) LoadStringA(GetModuleHandleA(nullptr), stringId, text, sizeof text);
  SendMessageA(frame.statusBar, SB_SETTEXTA, kSimplePart | SBT_NOBORDERS, reinterpret_cast<LPARAM>(text));
  frame.menuHelpShowing = true;
  showProgressIfActive(frame, false);
  SendMessageA(frame.statusBar, SB_SIMPLE, TRUE, 0);
}

void endMenuHelp(MainWindow& frame) {
  SendMessageA(frame.statusBar, SB_SIMPLE, FALSE, 0);
  frame.menuHelpShowing = false;
  showProgressIfActive(frame, true);
}

void handleMenuSelect(MainWindow& frame, HMENU menu, UINT item, UINT flags) {
  if (!menu && flags == 0xFFFF) {
    endMenuHelp(frame);
    return;
  }
  if (flags & MF_POPUP) {
    showMenuHelp(frame, reinterpret_cast<uintptr_t>(GetSubMenu(menu, static_cast<int>(item))), true);
    return;
  }
  showMenuHelp(frame, item, false);
}
