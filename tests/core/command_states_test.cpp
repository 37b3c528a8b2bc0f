/*
 * Checks the functions that turn a focus, selection and worker snapshot into toolbar and menu
 * states. Small builders make a CommandContext, computeSelectionStates and computeViewToggleStates
 * turn contexts and option flags into fixed-order state tables, and computeMenuStates combines
 * both tables with two sort settings. Most tests are tables of cases: a row names its input and
 * the states it expects, and a loop compares them. Each test builds its own inputs, so no state
 * passes between tests and their order does not matter.
 */
#include "app/command_states.h"

#include <gtest/gtest.h>
#include <stdint.h>

#include <initializer_list>

namespace {

constexpr uint8_t kOn = command_state::kEnabled;
constexpr uint8_t kPressed = command_state::kPressed;
constexpr uint8_t kMixed = command_state::kIndeterminate;

// The four commands that only an idle worker allows.
constexpr std::initializer_list<CommandState> kIdleOnly = {{1320, kOn}, {1401, kOn}, {1402, kOn}, {1406, kOn}};

// Builds a context with the focus in the list. The hidden and deleted counts are parts of the
// selected count, so neither should exceed it. The folder matters only to the callers that pass
// one; the others get a cache domain.
CommandContext listFocus(int32_t selected, int32_t hidden, int32_t deleted, int32_t busy = 0,
                         FolderKind folder = FolderKind::CacheDomain) {
  CommandContext context;
  context.listHasFocus = true;
  context.selected = selected;
  context.selectedHidden = hidden;
  context.selectedDeleted = deleted;
  // Two items more than are selected, so the list is never empty and never wholly selected:
  // selecting 3 gives 5 items.
  context.itemCount = selected + 2;
  context.folderKind = folder;
  context.folderHideable = folder == FolderKind::CacheDomain;
  context.busyKind = busy;
  return context;
}

// Builds a context with the focus in the tree. It leaves listHasFocus untouched, so the tree cases
// rest on that member's default meaning that the list lacks the focus.
CommandContext treeFocus(FolderKind folder, bool hidden, int32_t items, int32_t busy = 0) {
  CommandContext context;
  context.folderKind = folder;
  context.folderHideable = folder == FolderKind::CacheDomain;
  context.folderHidden = hidden;
  context.itemCount = items;
  // A list selection must not matter while the tree has the focus.
  context.selected = items;
  context.busyKind = busy;
  return context;
}

// Every one of the 18 entries, in the fixed order, against a list of the
// entries that are not 0.
void expectStates(const SelectionCommandStates& states, std::initializer_list<CommandState> nonZero,
                  std::initializer_list<CommandState> more = {}) {
  // The array takes its size from the constant: lowering kSelectionCommandCount stops this from
  // compiling, while raising it leaves zeros at the end that fail the command comparison until the
  // new numbers are added here.
  const uint16_t order[kSelectionCommandCount] = {1101, 1102, 2001, 1103, 1107, 1104, 1105, 1995, 1106,
                                                  1201, 1202, 1403, 1993, 1994, 1320, 1401, 1402, 1406};
  for (int i = 0; i < kSelectionCommandCount; ++i) {
    const uint16_t command = order[i];
    EXPECT_EQ(states.entries[i].command, command) << "entry " << i;
    // A command named in neither list must be exactly 0, so a case also proves what stays grey. If
    // a command is named twice, the last entry wins, and those in the second list come after the
    // first.
    uint8_t expected = 0;
    for (const std::initializer_list<CommandState>* list : {&nonZero, &more}) {
      for (const CommandState& entry : *list) {
        if (entry.command == command) expected = entry.state;
      }
    }
    EXPECT_EQ(states.entries[i].state, expected) << "command " << command;
  }
}

// One row of a selection table. The nonZero list only refers to its elements, which live as long
// as the runCases call that holds the braces, so a row must not be stored beyond it. Setting idle
// adds the four kIdleOnly commands to the expectation; rows with a busy worker leave it false.
struct SelectionCase {
  const char* name;
  CommandContext context;
  std::initializer_list<CommandState> nonZero;
  bool idle;
};

void runCases(std::initializer_list<SelectionCase> cases) {
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A named empty list is needed because bare braces cannot be an operand of the conditional
    // operator below.
    const std::initializer_list<CommandState> none = {};
    expectStates(computeSelectionStates(c.context), c.nonZero, c.idle ? kIdleOnly : none);
  }
}

}  // namespace

// The rows vary three counts. 1101 and 1102 need exactly one document that is not deleted; 1103,
// 1106 and 1201 need at least one that is not deleted, so listFocus(2, 0, 1) keeps them. 1104
// needs a visible document and 1105 a hidden one, so 1 hidden of 3 enables both and makes 1995
// kMixed. With nothing selected, hidden equals selected as well (0 and 0), yet 1995 must be 0 and
// not pressed.
TEST(CommandStates, ListSelectionDecidesTheDocumentCommands) {
  runCases({
      {"nothing selected", listFocus(0, 0, 0), {}, true},
      {"one plain document",
       listFocus(1, 0, 0),
       {{1101, kOn}, {1102, kOn}, {2001, kOn}, {1103, kOn}, {1107, kOn}, {1104, kOn}, {1995, kOn}, {1106, kOn},
        {1201, kOn}, {1202, kOn}},
       true},
      {"one deleted document: no open, copy, save or delete",
       listFocus(1, 0, 1),
       {{2001, kOn}, {1107, kOn}, {1104, kOn}, {1995, kOn}, {1202, kOn}},
       true},
      {"one hidden document: unhide, button pressed",
       listFocus(1, 1, 0),
       {{1101, kOn}, {1102, kOn}, {2001, kOn}, {1103, kOn}, {1107, kOn}, {1105, kOn}, {1995, kPressed}, {1106, kOn},
        {1201, kOn}, {1202, kOn}},
       true},
      {"some of several hidden: both, button indeterminate",
       listFocus(3, 1, 0),
       {{2001, kOn}, {1103, kOn}, {1107, kOn}, {1104, kOn}, {1105, kOn}, {1995, kMixed}, {1106, kOn}, {1201, kOn},
        {1202, kOn}},
       true},
      {"all of several hidden",
       listFocus(2, 2, 0),
       {{2001, kOn}, {1103, kOn}, {1107, kOn}, {1105, kOn}, {1995, kPressed}, {1106, kOn}, {1201, kOn}, {1202, kOn}},
       true},
      {"all of several deleted",
       listFocus(2, 0, 2),
       {{2001, kOn}, {1107, kOn}, {1104, kOn}, {1995, kOn}, {1202, kOn}},
       true},
      {"some of several deleted",
       listFocus(2, 0, 1),
       {{2001, kOn}, {1103, kOn}, {1107, kOn}, {1104, kOn}, {1995, kOn}, {1106, kOn}, {1201, kOn}, {1202, kOn}},
       true},
  });
}

// These rows repeat plain idle cases with a worker running, so the difference is the worker's
// effect. Preparing takes away 1103, 1106, 1107 and 1201 in the list, and 1103 and 1106 in the
// tree. Searching takes away nothing beyond the idle-only four.
TEST(CommandStates, WorkerGreysWhatWouldConflictWithIt) {
  runCases({
      {"preparing: no properties, delete, copy, save, refresh, search, clear, preferences",
       listFocus(1, 0, 0, work_kind::kPrepare),
       {{1101, kOn}, {1102, kOn}, {2001, kOn}, {1104, kOn}, {1995, kOn}, {1202, kOn}},
       false},
      {"searching: only the four idle-only commands are greyed",
       listFocus(1, 0, 0, work_kind::kSearch),
       {{1101, kOn}, {1102, kOn}, {2001, kOn}, {1103, kOn}, {1107, kOn}, {1104, kOn}, {1995, kOn}, {1106, kOn},
        {1201, kOn}, {1202, kOn}},
       false},
      {"preparing, tree: delete and save greyed",
       treeFocus(FolderKind::CacheDomain, false, 3, work_kind::kPrepare),
       {{1104, kOn}, {1995, kOn}, {1202, kOn}},
       false},
      {"searching, tree: delete allowed",
       treeFocus(FolderKind::CacheDomain, false, 3, work_kind::kSearch),
       {{1103, kOn}, {1104, kOn}, {1995, kOn}, {1106, kOn}, {1202, kOn}},
       false},
  });
}

// 1403 needs two things at once: a single selected document and a root or search folder. The other
// list commands must not react to the folder: listFocus leaves folderHideable false outside
// CacheDomain, and 1104 and 1995 are still expected enabled.
TEST(CommandStates, GoToDomainOnlyForOneDocumentListedOutsideItsDomain) {
  const CommandState plainOne[] = {{1101, kOn}, {1102, kOn}, {2001, kOn}, {1103, kOn}, {1107, kOn},
                                   {1104, kOn}, {1995, kOn}, {1106, kOn}, {1201, kOn}, {1202, kOn}};
  struct Case {
    FolderKind folder;
    int32_t selected;
    bool goToDomain;
  };
  const Case cases[] = {
      {FolderKind::CacheDomain, 1, false}, {FolderKind::RootFolder, 1, true}, {FolderKind::SearchDomain, 1, true},
      {FolderKind::SearchDomain, 2, false}, {FolderKind::None, 1, false},
  };
  for (const Case& c : cases) {
    // Packs both inputs into one number for the failure trace; the last digit is the selected
    // count, which is 1 or 2 here.
    SCOPED_TRACE(static_cast<int>(c.folder) * 10 + c.selected);
    const SelectionCommandStates states = computeSelectionStates(listFocus(c.selected, 0, 0, 0, c.folder));
    EXPECT_EQ(stateOf(states, 1403), c.goToDomain ? kOn : 0);
    for (const CommandState& entry : plainOne) {
      // 1101 and 1102 are enabled for one document only, so they are skipped in the row that
      // selects two.
      if (c.selected == 1 || (entry.command != 1101 && entry.command != 1102)) {
        EXPECT_EQ(stateOf(states, entry.command), entry.state) << entry.command;
      }
    }
  }
}

// With the tree focused, the folder stands in for the selection. It is either hidden or not, so
// 1104 and 1105 are never enabled together and 1995 is never kMixed. 1106 also needs items in the
// list, but items alone are not enough: a root folder with 5 of them still enables nothing beyond
// the idle-only four.
TEST(CommandStates, TreeFocusFollowsTheFolder) {
  runCases({
      {"visible domain of the cache root",
       treeFocus(FolderKind::CacheDomain, false, 3),
       {{1103, kOn}, {1104, kOn}, {1995, kOn}, {1106, kOn}, {1202, kOn}},
       true},
      {"hidden domain: unhide, button pressed",
       treeFocus(FolderKind::CacheDomain, true, 3),
       {{1103, kOn}, {1105, kOn}, {1995, kPressed}, {1106, kOn}, {1202, kOn}},
       true},
      {"domain whose list is empty: no delete",
       treeFocus(FolderKind::CacheDomain, false, 0),
       {{1103, kOn}, {1104, kOn}, {1995, kOn}, {1202, kOn}},
       true},
      {"top-level folder: no save, hide, unhide, delete or copy URL", treeFocus(FolderKind::RootFolder, false, 5), {}, true},
      {"domain under Search Results: not hideable",
       treeFocus(FolderKind::SearchDomain, false, 2),
       {{1103, kOn}, {1106, kOn}, {1202, kOn}},
       true},
      {"no folder", treeFocus(FolderKind::None, false, 0), {}, true},
  });
}

TEST(CommandStates, FolderNeighboursEnableTheArrowsWhateverHasTheFocus) {
  for (bool list : {false, true}) {
    // Counts through the four combinations as two bits: 0 is no neighbour, 1 a previous one, 2 a
    // next one and 3 both.
    for (int neighbours = 0; neighbours < 4; ++neighbours) {
      CommandContext context = list ? listFocus(0, 0, 0) : treeFocus(FolderKind::RootFolder, false, 0);
      context.hasPreviousFolder = (neighbours & 1) != 0;
      context.hasNextFolder = (neighbours & 2) != 0;
      const SelectionCommandStates states = computeSelectionStates(context);
      EXPECT_EQ(stateOf(states, 1993), context.hasPreviousFolder ? kOn : 0) << list << neighbours;
      EXPECT_EQ(stateOf(states, 1994), context.hasNextFolder ? kOn : 0) << list << neighbours;
    }
  }
}

// In the expected values 4 is the enabled bit and 1 the pressed bit, so 5 is both and 1 is pressed
// but grey. 1305 and 1306 are opposites on flag 0x20: clear gives 5 and 4, set gives 4 and 5. For
// 0x400 | 0x100, 1309 is 5, 1307 drops from 5 to 1 and 1308 from 4 to 0.
TEST(CommandStates, ViewTogglesShowTheOptionFlags) {
  struct Case {
    uint32_t flags;
    uint8_t expected[kViewToggleCount];  // 1301..1309, 1313
  };
  const Case cases[] = {
      {0, {4, 4, 4, 4, 5, 4, 4, 4, 4, 4}},
      // The Settings record's default flags.
      {0x0B2170BE, {5, 5, 5, 5, 4, 5, 4, 4, 4, 5}},
      {0x2 | 0x10, {5, 4, 4, 5, 5, 4, 4, 4, 4, 4}},
      {0x100, {4, 4, 4, 4, 5, 4, 5, 4, 4, 4}},
      {0x200 | 0x20, {4, 4, 4, 4, 4, 5, 4, 5, 4, 4}},
      // Display All greys the filters and keeps their pressed bit.
      {0x400, {4, 4, 4, 4, 5, 4, 0, 0, 5, 4}},
      {0x400 | 0x100, {4, 4, 4, 4, 5, 4, 1, 0, 5, 4}},
      {0x400 | 0x300 | 0x80, {4, 4, 4, 4, 5, 4, 1, 1, 5, 5}},
  };
  const uint16_t order[kViewToggleCount] = {1301, 1302, 1303, 1304, 1305, 1306, 1307, 1308, 1309, 1313};
  for (const Case& c : cases) {
    const ViewToggleStates states = computeViewToggleStates(c.flags);
    for (int i = 0; i < kViewToggleCount; ++i) {
      EXPECT_EQ(states.entries[i].command, order[i]);
      // std::hex stays in force on the stream, so std::dec is needed before the command number is
      // printed.
      EXPECT_EQ(states.entries[i].state, c.expected[i]) << std::hex << c.flags << " command " << std::dec << order[i];
    }
  }
}

// The one hidden document makes 1995 pressed, and the flags make 1307 pressed but disabled, so one
// menu covers both cases in which pressed, enabled and ticked part ways.
TEST(CommandStates, MenuStatesGreyTickAndMarkTheDefault) {
  const SelectionCommandStates selection = computeSelectionStates(listFocus(1, 1, 0));
  const ViewToggleStates toggles = computeViewToggleStates(0x400 | 0x100 | 0x20);
  const MenuStates menu = computeMenuStates(selection, toggles, 1, 0);
  int seen = 0;
  for (const MenuItemState& item : menu.items) {
    const bool isToggle = (item.command >= 1301 && item.command <= 1309) || item.command == 1313;
    EXPECT_EQ(item.tickable, isToggle) << item.command;
    if (isToggle) {
      const uint8_t state = stateOf(toggles, item.command);
      EXPECT_EQ(item.enabled, (state & 4) != 0) << item.command;
      EXPECT_EQ(item.ticked, (state & 1) != 0) << item.command;
    } else {
      EXPECT_EQ(item.enabled, (stateOf(selection, item.command) & 4) != 0) << item.command;
      EXPECT_FALSE(item.ticked);
    }
    ++seen;
  }
  // The loop checks only the items it meets, so the count is what catches a menu that lacks
  // entries.
  EXPECT_EQ(seen, kSelectionCommandCount + kViewToggleCount);
  // Text Only under Display All: ticked, yet greyed. The Hide button's
  // pressed state is no menu tick.
  for (const MenuItemState& item : menu.items) {
    if (item.command == 1307) {
      EXPECT_TRUE(item.ticked);
      EXPECT_FALSE(item.enabled);
    }
  }
  // The default is 1101 because one document that is not deleted enables it; 0 stands for no
  // default item in the checks below.
  EXPECT_EQ(menu.defaultItem, 1101);
  EXPECT_TRUE(menu.sendToEnabled);

  const MenuStates empty = computeMenuStates(computeSelectionStates(listFocus(0, 0, 0)), toggles, 1, 0);
  EXPECT_EQ(empty.defaultItem, 0);
  EXPECT_FALSE(empty.sendToEnabled);
  // Two documents: Send To without Open, so no default item.
  const MenuStates two = computeMenuStates(computeSelectionStates(listFocus(2, 0, 0)), toggles, 1, 0);
  EXPECT_EQ(two.defaultItem, 0);
  EXPECT_TRUE(two.sendToEnabled);
}

// The sign of a sort setting does not change the mark, only its size does: 1 and -1 both give 1314
// for documents and 1311 for domains. Documents start at 1, so 6 gives 1319 and 0 gives no mark;
// domains start at 0 with 1310 and end at 2. INT32_MIN has no positive counterpart in int32_t, so
// plain negation would overflow; its row expects no mark.
TEST(CommandStates, MenuRadioMarksFollowTheSortSettings) {
  const SelectionCommandStates selection = computeSelectionStates(listFocus(0, 0, 0));
  const ViewToggleStates toggles = computeViewToggleStates(0);
  struct Case {
    int32_t value;
    uint16_t documentRadio;
    uint16_t domainRadio;
  };
  const Case cases[] = {
      {0, 0, 1310},     {1, 1314, 1311},  {-1, 1314, 1311}, {2, 1315, 1312},     {-2, 1315, 1312},
      {3, 1316, 0},     {6, 1319, 0},     {-6, 1319, 0},    {7, 0, 0},           {-7, 0, 0},
      {INT32_MIN, 0, 0}, {INT32_MAX, 0, 0},
  };
  for (const Case& c : cases) {
    // The document setting is the third argument and the domain setting the fourth. Each line
    // varies one and holds the other fixed, so a swap of the two would show up.
    EXPECT_EQ(computeMenuStates(selection, toggles, c.value, 0).documentSortRadio, c.documentRadio) << c.value;
    EXPECT_EQ(computeMenuStates(selection, toggles, 1, c.value).domainSortRadio, c.domainRadio) << c.value;
  }
}

// The first argument is the set of worker kinds that block a command, the second the kind now
// running. Both are int32_t, so the compiler will not notice them swapped. An idle worker refuses
// nothing, even for kAny, and an empty set is never refused.
TEST(CommandStates, RefusedOnlyWhenTheRunningKindIsInTheSet) {
  struct Case {
    int32_t kinds;
    int32_t busy;
    bool refused;
  };
  const Case cases[] = {
      {work_kind::kAny, work_kind::kNone, false},      {work_kind::kAny, work_kind::kPrepare, true},
      {work_kind::kAny, work_kind::kSearch, true},     {work_kind::kPrepare, work_kind::kSearch, false},
      {work_kind::kPrepare, work_kind::kPrepare, true}, {work_kind::kSearch, work_kind::kPrepare, false},
      {work_kind::kSearch, work_kind::kSearch, true},  {work_kind::kNone, work_kind::kPrepare, false},
  };
  for (const Case& c : cases) EXPECT_EQ(isRefusedWhenBusy(c.kinds, c.busy), c.refused) << c.kinds << "/" << c.busy;
}
