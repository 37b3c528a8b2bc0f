/*
 * Works out which commands are enabled, pressed or ticked from plain values, without touching a
 * window. The selection table starts with everything disabled and rules switch entries on, while
 * the view toggle table starts enabled and gains its pressed marks from the option flags. The menu
 * states are derived from both finished tables, so those must be computed first. Nothing is kept
 * between calls, so a changed selection, focus or worker needs a fresh computation.
 */
#include "app/command_states.h"

#include "app/settings.h"
#include "res/resource.h"

namespace {

// The order here becomes the order of the result's entries. A list shorter than the count would
// still compile and leave entries with command 0 at the end, so change both together.
constexpr uint16_t kSelectionCommands[kSelectionCommandCount] = {
    IDM_OPEN, IDM_QUICK_VIEW, IDM_SEND_TO_FIRST, IDM_SAVE_AS, IDM_PROPERTIES, IDM_HIDE, IDM_UNHIDE, IDM_HIDE_TOGGLE,
    IDM_DELETE, IDM_COPY, IDM_COPY_URL, IDM_GO_TO_DOMAIN, IDM_PREVIOUS_FOLDER, IDM_NEXT_FOLDER, IDM_REFRESH,
    IDM_SEARCH_CONTENTS, IDM_CLEAR_SEARCH_RESULTS, IDM_PREFERENCES};

constexpr uint16_t kViewToggleCommands[kViewToggleCount] = {
    IDM_TOOLBAR, IDM_STATUS_BAR, IDM_DESCRIPTION_BAR, IDM_LISTTIPS, IDM_LIST, IDM_DETAILS, IDM_TEXT_ONLY,
    IDM_WEB_PAGES_ONLY, IDM_DISPLAY_ALL, IDM_NAME_REFLECTS_SORT};

// Gives a pointer into the caller's table so that the state can be changed in place. The callers
// in this file use the result without a null test, so a command they set must be listed in the
// matching table above.
template <int N>
uint8_t* findState(CommandState (&entries)[N], uint16_t command) {
  for (CommandState& entry : entries) {
    if (entry.command == command) return &entry.state;
  }
  return nullptr;
}

// The reading counterpart of findState, where an unlisted command counts as disabled instead of
// giving null.
template <int N>
uint8_t stateIn(const CommandState (&entries)[N], uint16_t command) {
  for (const CommandState& entry : entries) {
    if (entry.command == command) return entry.state;
  }
  return command_state::kDisabled;
}

// Holds a reference to the table being filled, so it must not outlive it. Each call replaces the
// whole state, bits included, so the last call for a command wins.
class StateSetter {
 public:
  explicit StateSetter(SelectionCommandStates& states) : states_(states) {}
  void set(uint16_t command, uint8_t state) { *findState(states_.entries, command) = state; }
  void enable(uint16_t command) { set(command, command_state::kEnabled); }

 private:
  SelectionCommandStates& states_;
};

void computeListStates(const CommandContext& context, StateSetter& states) {
  // Only prepare work holds back Properties, Delete, Copy and Save As; a running search leaves
  // them available.
  const bool preparing = context.busyKind == work_kind::kPrepare;
  if (context.selected == 1 && context.selectedDeleted == 0) {
    states.enable(IDM_OPEN);
    states.enable(IDM_QUICK_VIEW);
  }
  // More selected than hidden means at least one visible document. With 3 selected and 1 hidden,
  // both Hide and Unhide are enabled and the toggle below becomes indeterminate.
  if (context.selected > context.selectedHidden) states.enable(IDM_HIDE);
  if (context.selectedHidden > 0) states.enable(IDM_UNHIDE);
  if (context.selected > 0) {
    if (!preparing) states.enable(IDM_PROPERTIES);
    states.enable(IDM_COPY_URL);
    states.enable(IDM_SEND_TO_FIRST);
    uint8_t hide = command_state::kIndeterminate;
    // Equality means that all are hidden only because the selection is known not to be empty here;
    // without the outer test, 0 == 0 would show the toggle pressed.
    if (context.selected == context.selectedHidden) {
      hide = command_state::kPressed;
    } else if (context.selectedHidden == 0) {
      hide = command_state::kEnabled;
    }
    states.set(IDM_HIDE_TOGGLE, hide);
  }
  // One selected document not marked deleted is enough: 3 selected with 2 deleted enables these, 2
  // with 2 does not.
  if (context.selected > context.selectedDeleted && !preparing) {
    states.enable(IDM_DELETE);
    states.enable(IDM_COPY);
    states.enable(IDM_SAVE_AS);
  }
  // Go to Domain leads from a document listed outside its own domain to it.
  const bool listedOutsideItsDomain =
      context.folderKind == FolderKind::RootFolder || context.folderKind == FolderKind::SearchDomain;
  if (context.selected == 1 && listedOutsideItsDomain) states.enable(IDM_GO_TO_DOMAIN);
}

// The rules while the list lacks the focus: they look at the folder and its item count, not at the
// selected documents. Without a folder everything set here stays disabled.
void computeFolderStates(const CommandContext& context, StateSetter& states) {
  if (context.folderKind == FolderKind::None) return;
  if (context.folderHideable) {
    if (context.folderHidden) {
      states.enable(IDM_UNHIDE);
      states.set(IDM_HIDE_TOGGLE, command_state::kPressed);
    } else {
      states.enable(IDM_HIDE);
      states.set(IDM_HIDE_TOGGLE, command_state::kEnabled);
    }
  }
  // The root folders get none of these three commands. For a domain, Delete also needs at least
  // one item, while Save As does not.
  if (context.folderKind != FolderKind::RootFolder) {
    if (context.itemCount >= 1 && context.busyKind != work_kind::kPrepare) states.enable(IDM_DELETE);
    states.enable(IDM_COPY_URL);
    if (context.busyKind != work_kind::kPrepare) states.enable(IDM_SAVE_AS);
  }
}

// The radio item of a sorted range for a stored key whose sign only gives the
// direction; 0 when |key| falls outside the range.
uint16_t radioItem(int32_t key, uint16_t base, uint16_t first, uint16_t last) {
  // Widened to 64 bits before negating, because the smallest 32-bit value has no positive
  // counterpart in 32 bits.
  const int64_t magnitude = key < 0 ? -static_cast<int64_t>(key) : key;
  const int64_t item = magnitude + base;
  // The range test runs on the wide sum, so a huge key cannot wrap around into a valid command
  // when narrowed.
  return item >= first && item <= last ? static_cast<uint16_t>(item) : 0;
}

}  // namespace

SelectionCommandStates computeSelectionStates(const CommandContext& context) {
  SelectionCommandStates result;
  for (int i = 0; i < kSelectionCommandCount; ++i)
    result.entries[i] = {kSelectionCommands[i], command_state::kDisabled};
  StateSetter states(result);
  // Exactly one set of rules applies, so the same command, such as Delete, can differ between the
  // panes. The folder navigation and worker rules below hold for both.
  if (context.listHasFocus) {
    computeListStates(context, states);
  } else {
    computeFolderStates(context, states);
  }
  if (context.hasPreviousFolder) states.enable(IDM_PREVIOUS_FOLDER);
  if (context.hasNextFolder) states.enable(IDM_NEXT_FOLDER);
  if (context.busyKind == work_kind::kNone) {
    states.enable(IDM_REFRESH);
    states.enable(IDM_SEARCH_CONTENTS);
    states.enable(IDM_CLEAR_SEARCH_RESULTS);
    states.enable(IDM_PREFERENCES);
  }
  return result;
}

ViewToggleStates computeViewToggleStates(uint32_t optionFlags) {
  ViewToggleStates result;
  for (int i = 0; i < kViewToggleCount; ++i) result.entries[i] = {kViewToggleCommands[i], command_state::kEnabled};
  struct FlagToggle {
    uint32_t flag;
    uint16_t command;
  };
  static constexpr FlagToggle kFlagToggles[] = {
      {settings_flags::kShowToolbar, IDM_TOOLBAR},
      {settings_flags::kShowStatusBar, IDM_STATUS_BAR},
      {settings_flags::kShowDescriptionBar, IDM_DESCRIPTION_BAR},
      {settings_flags::kShowListtips, IDM_LISTTIPS},
      {settings_flags::kTextOnly, IDM_TEXT_ONLY},
      {settings_flags::kWebPagesOnly, IDM_WEB_PAGES_ONLY},
      {settings_flags::kDisplayAll, IDM_DISPLAY_ALL},
      {settings_flags::kNameReflectsSort, IDM_NAME_REFLECTS_SORT},
  };
  for (const FlagToggle& toggle : kFlagToggles) {
    if (optionFlags & toggle.flag) *findState(result.entries, toggle.command) = command_state::kPressed;
  }
  // List and Details exclude each other: one flag decides, so exactly one of them is pressed.
  const uint16_t viewMode = (optionFlags & settings_flags::kDetailsView) ? IDM_DETAILS : IDM_LIST;
  *findState(result.entries, viewMode) = command_state::kPressed;
  // Display All overrides the two filters: they stay shown as set, greyed.
  if (optionFlags & settings_flags::kDisplayAll) {
    *findState(result.entries, IDM_TEXT_ONLY) &= static_cast<uint8_t>(~command_state::kEnabledBit);
    *findState(result.entries, IDM_WEB_PAGES_ONLY) &= static_cast<uint8_t>(~command_state::kEnabledBit);
  }
  return result;
}

uint8_t stateOf(const SelectionCommandStates& states, uint16_t command) { return stateIn(states.entries, command); }

uint8_t stateOf(const ViewToggleStates& states, uint16_t command) { return stateIn(states.entries, command); }

// The kinds are bits: kAny (3) refuses during a search (2), while kPrepare (1) does not, since 1 &
// 2 is 0.
bool isRefusedWhenBusy(int32_t kinds, int32_t busyKind) {
  return busyKind != work_kind::kNone && (kinds & busyKind) != 0;
}

// The selection commands fill the first 18 items and the toggles the remaining 10, which is
// exactly the array's size.
MenuStates computeMenuStates(const SelectionCommandStates& selection, const ViewToggleStates& toggles,
                             int32_t documentSortKey, int32_t domainSortMode) {
  MenuStates result;
  int next = 0;
  // Testing the enabled bit rather than comparing with kEnabled keeps pressed and indeterminate
  // commands enabled too.
  for (const CommandState& entry : selection.entries) {
    result.items[next++] = {entry.command, (entry.state & command_state::kEnabledBit) != 0, false, false};
  }
  for (const CommandState& entry : toggles.entries) {
    result.items[next++] = {entry.command, (entry.state & command_state::kEnabledBit) != 0, true,
                            (entry.state & command_state::kChecked) != 0};
  }
  // Document keys count from 1, hence the base one below the first item: key -2 gives 1313 + 2 =
  // 1315, and key 0 marks nothing. Domain modes count from 0, so there 0 marks the first item.
  result.documentSortRadio = radioItem(documentSortKey, IDM_SORT_BY_TITLE - 1, IDM_SORT_BY_TITLE, IDM_SORT_BY_DATE);
  result.domainSortRadio = radioItem(domainSortMode, IDM_SORT_DOMAINS_ALPHABETICALLY, IDM_SORT_DOMAINS_ALPHABETICALLY,
                                     IDM_SORT_DOMAINS_BY_DATE);
  const bool openEnabled = (stateOf(selection, IDM_OPEN) & command_state::kEnabledBit) != 0;
  result.defaultItem = openEnabled ? IDM_OPEN : 0;
  result.sendToEnabled = (stateOf(selection, IDM_SEND_TO_FIRST) & command_state::kEnabledBit) != 0;
  return result;
}
