/*
 * Builds the toolbar from a binary button table in the program's resources and answers its
 * notifications. The table is walked again for each tooltip request, so buttons and tooltips share
 * one source and no decoded copy is kept. A tooltip request carries a command, which is looked up
 * in the records to find its string id; a held button's command goes to the menu help instead.
 */
#include "app/toolbar_win32.h"

#include <string.h>

#include "app/main_window_win32.h"
#include "app/menu_help_win32.h"
#include "resource.h"
#include "toolkit/file_helpers_win32.h"

namespace {

// Records of four unsigned 16-bit fields: image, command, style (low byte),
// tooltip string id; image 0xFFFF ends the table.
constexpr uint32_t kFieldCount = 4;
constexpr uint32_t kRecordSize = kFieldCount * sizeof(uint16_t);
constexpr uint16_t kEndOfTable = 0xFFFF;

struct ToolbarButtonRecord {
  uint16_t image;
  uint16_t command;
  uint16_t style;
  uint16_t tooltipId;
};

// Copying field by field puts no alignment demand on the resource bytes. The caller makes sure
// that 8 bytes are there.
ToolbarButtonRecord readRecord(const uint8_t* bytes) {
  ToolbarButtonRecord record;
  memcpy(&record.image, bytes, 2);
  memcpy(&record.command, bytes + 2, 2);
  memcpy(&record.style, bytes + 4, 2);
  memcpy(&record.tooltipId, bytes + 6, 2);
  return record;
}

// Calls visit for every record of the table until it answers false; false
// when the table is missing.
template <typename Visit>
bool forEachButtonRecord(Visit visit) {
  uint32_t size = 0;
  uint8_t* bytes = loadResourceData(IDR_TOOLBAR_BUTTONS, &size);
  if (!bytes) return false;
  // An incomplete record at the end is ignored: with 20 bytes, the records at 0 and 8 are read,
  // and 16 + 8 exceeds 20. The table therefore also ends safely without its end mark.
  for (uint32_t offset = 0; offset + kRecordSize <= size; offset += kRecordSize) {
    ToolbarButtonRecord record = readRecord(bytes + offset);
    if (record.image == kEndOfTable || !visit(record)) break;
  }
  releaseResourceData(bytes);
  // True means that the table was found, also when visit stopped the walk early.
  return true;
}

bool addButton(HWND toolbar, const ToolbarButtonRecord& record) {
  TBBUTTON button = {};
  button.iBitmap = record.image;
  button.idCommand = record.command;
  button.fsState = TBSTATE_ENABLED;
  button.fsStyle = static_cast<BYTE>(record.style & 0xFF);
  return SendMessageA(toolbar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button)) != FALSE;
}

}  // namespace

HWND createMainToolbar(HWND window, HINSTANCE instance) {
  HWND toolbar = CreateToolbarEx(window, WS_CHILD | WS_CLIPSIBLINGS | TBSTYLE_TOOLTIPS, kToolbarId, TOOLBAR_IMAGE_COUNT,
                                 instance, IDB_TOOLBAR, nullptr, 0, 0, 0, 0, 0, sizeof(TBBUTTON));
  if (!toolbar) return nullptr;
  // A refused button stops the walk but does not change its result, so the failure is carried out
  // in this variable. A table without records leaves it true and gives a toolbar without buttons.
  bool added = true;
  bool read = forEachButtonRecord([&](const ToolbarButtonRecord& record) {
    added = addButton(toolbar, record);
    return added;
  });
  return read && added ? toolbar : nullptr;
}

uint16_t toolbarTooltipStringId(int command) {
  uint16_t found = 0;
  forEachButtonRecord([&](const ToolbarButtonRecord& record) {
    // Separators are passed over, so that one whose command field equals the wanted command cannot
    // supply the tooltip.
    if (record.command == command && record.style != TBSTYLE_SEP) found = record.tooltipId;
    return found == 0;
  });
  return found;
}

bool answerToolbarTooltip(NMHDR* header) {
  if (header->code != TTN_NEEDTEXTA && header->code != TTN_NEEDTEXTW) return false;
  uint16_t stringId = toolbarTooltipStringId(static_cast<int>(header->idFrom));
  // An id of 0 leaves the request unanswered.
  if (!stringId) return false;
  // Both forms of the request carry the string as a resource of hinst.
  if (header->code == TTN_NEEDTEXTA) {
    NMTTDISPINFOA* info = reinterpret_cast<NMTTDISPINFOA*>(header);
    info->hinst = GetModuleHandleA(nullptr);
    info->lpszText = MAKEINTRESOURCEA(stringId);
  } else {
    NMTTDISPINFOW* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    info->hinst = GetModuleHandleA(nullptr);
    info->lpszText = MAKEINTRESOURCEW(stringId);
  }
  return true;
}

LRESULT handleToolbarNotify(MainWindow& frame, NMHDR* header) {
  switch (header->code) {
    case TBN_BEGINDRAG:
      // iItem is the command of the held button. The help shown here stays until TBN_ENDDRAG ends
      // it.
      showMenuHelp(frame, static_cast<uintptr_t>(reinterpret_cast<NMTOOLBARA*>(header)->iItem), false);
      return 0;
    case TBN_ENDDRAG:
      endMenuHelp(frame);
      return 0;
    default:
      return 0;
  }
}

void setToolbarButtonState(const MainWindow& frame, int command, uint8_t state) {
  HWND toolbar = frame.toolbar;
  // The state replaces all of the button's state bits, so a button meant to stay usable needs
  // TBSTATE_ENABLED in it.
  if (toolbar) SendMessageA(toolbar, TB_SETSTATE, command, MAKELPARAM(state, 0));
}
