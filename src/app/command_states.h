#pragma once
#include <stdint.h>

// Which commands are enabled, pressed or ticked, as a pure function of a
// small snapshot of the selection, the focus, the folder and the worker. The
// main window fills the snapshot and applies the result to the toolbar
// (TB_SETSTATE) and to the menus; nothing here touches a window.

// States use the toolbar's state bits, so they go to TB_SETSTATE unchanged.
namespace command_state {
constexpr uint8_t kChecked = 0x01;           // TBSTATE_CHECKED
constexpr uint8_t kEnabledBit = 0x04;        // TBSTATE_ENABLED
constexpr uint8_t kIndeterminateBit = 0x10;  // TBSTATE_INDETERMINATE
constexpr uint8_t kDisabled = 0;
constexpr uint8_t kEnabled = kEnabledBit;
constexpr uint8_t kPressed = kEnabledBit | kChecked;
constexpr uint8_t kIndeterminate = kEnabledBit | kIndeterminateBit;
}  // namespace command_state

// Work kinds of the background worker, also used as a bit set by
// refuseWhenBusy.
namespace work_kind {
constexpr int32_t kNone = 0;
constexpr int32_t kPrepare = 1;
constexpr int32_t kSearch = 2;
constexpr int32_t kAny = kPrepare | kSearch;
}  // namespace work_kind

// The folder the commands act on: the given tree item, or the tree's
// selected one.
enum class FolderKind : uint8_t {
  None,
  RootFolder,    // the cache root or the Search Results folder
  CacheDomain,   // a domain of the cache root
  SearchDomain,  // a domain under the Search Results folder
};

struct CommandContext {
  // The DocumentList's statistics.
  int32_t selected = 0;
  int32_t selectedHidden = 0;
  int32_t selectedDeleted = 0;
  int32_t itemCount = 0;
  // Whether the DocumentList has the focus; otherwise the tree's rules apply.
  bool listHasFocus = false;
  FolderKind folderKind = FolderKind::None;
  // The folder's Hideable and Hidden flags (only the cache root's domains
  // are hideable).
  bool folderHideable = false;
  bool folderHidden = false;
  bool hasPreviousFolder = false;
  bool hasNextFolder = false;
  // The running worker's kind, work_kind::kNone when none runs.
  int32_t busyKind = work_kind::kNone;
};

struct CommandState {
  uint16_t command;
  uint8_t state;
};

constexpr int kSelectionCommandCount = 18;
constexpr int kViewToggleCount = 10;

// The 18 commands that follow the selection, in the order the toolbar is
// updated: 1101, 1102, 2001 (the Send To popup), 1103, 1107, 1104, 1105, 1995,
// 1106, 1201, 1202, 1403, 1993, 1994, 1320, 1401, 1402, 1406.
struct SelectionCommandStates {
  CommandState entries[kSelectionCommandCount];
};

// The 10 view toggles: 1301 to 1309 and 1313.
struct ViewToggleStates {
  CommandState entries[kViewToggleCount];
};

SelectionCommandStates computeSelectionStates(const CommandContext& context);
ViewToggleStates computeViewToggleStates(uint32_t optionFlags);

// The state of a command in either table; kDisabled when it is not there.
uint8_t stateOf(const SelectionCommandStates& states, uint16_t command);
uint8_t stateOf(const ViewToggleStates& states, uint16_t command);

// True when a worker of one of `kinds` (a bit set of work kinds) runs, so
// that the command is refused (the window layer beeps).
bool isRefusedWhenBusy(int32_t kinds, int32_t busyKind);

// What prepareMenu applies to a menu about to open.
struct MenuItemState {
  uint16_t command;
  bool enabled;
  bool tickable;  // the view toggles get MF_CHECKED or MF_UNCHECKED
  bool ticked;
};

struct MenuStates {
  MenuItemState items[kSelectionCommandCount + kViewToggleCount];
  // The radio-marked item among 1314..1319 and among 1310..1312; 0 when
  // the stored sort key or mode is out of range and no item is marked.
  uint16_t documentSortRadio;
  uint16_t domainSortRadio;
  // The list item menu's bold item: 1101 when it is enabled, else 0.
  uint16_t defaultItem;
  // The Send To popup at position 4 of the File popup and the list item menu.
  bool sendToEnabled;
};

MenuStates computeMenuStates(const SelectionCommandStates& selection, const ViewToggleStates& toggles,
                             int32_t documentSortKey, int32_t domainSortMode);
