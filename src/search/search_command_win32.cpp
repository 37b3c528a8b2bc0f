#include "search/search_command_win32.h"

#include <windows.h>
#include <commctrl.h>

#include <new>

#include "app/message_box_win32.h"
#include "app/modal_calls_win32.h"
#include "app/settings.h"
#include "app/store_links_win32.h"
#include "cache/document_store.h"
#include "extract/html_scanner_text.h"
#include "resource.h"
#include "search/search_candidates.h"
#include "search/search_words.h"
#include "search/text_dialog_win32.h"
#include "toolkit/frame_services_win32.h"
#include "views/document_list_win32.h"
#include "views/domain_tree_win32.h"
#include "views/viewed_store.h"

namespace {

constexpr const char* kSearchHistory = "SearchHistory";

// The radio buttons in the order of their flags; the first is the default.
const ControlFlag kAreas[] = {{IDC_SEARCH_ENTIRE_CACHE, settings_flags::kSearchEntireCache},
                              {IDC_SEARCH_CURRENT_FOLDER, settings_flags::kSearchCurrentFolder},
                              {IDC_SEARCH_SELECTED, settings_flags::kSearchSelected}};
constexpr uint32_t kAreaFlags =
    settings_flags::kSearchEntireCache | settings_flags::kSearchCurrentFolder | settings_flags::kSearchSelected;

// What the dialog is given and gives back. The dialog's own user data holds
// its help map; one search dialog is open at a time, so the state is here.
struct SearchDialogState {
  bool hasSelection;
  char text[kSearchTextCapacity];
};
// Points at a local of searchCommand while the modal dialog runs. The setup and confirm callbacks
// use it without a null test, so it must be set before the dialog opens.
SearchDialogState* openDialog = nullptr;

void initSearchDialog(HWND dialog) {
  uint32_t flags = programSettings().optionFlags;
  int chosen = kAreas[0].control;
  for (const auto& area : kAreas) {
    // If several area flags are set, the first in table order wins; with none set the entire cache
    // stays chosen.
    if (flags & area.flag) {
      chosen = area.control;
      break;
    }
  }
  if (!openDialog->hasSelection) {
    EnableWindow(GetDlgItem(dialog, IDC_SEARCH_SELECTED), FALSE);
    // The stored flag is left alone here; it changes only when the dialog is confirmed.
    if (chosen == IDC_SEARCH_SELECTED) chosen = IDC_SEARCH_ENTIRE_CACHE;
  }
  CheckRadioButton(dialog, IDC_SEARCH_ENTIRE_CACHE, IDC_SEARCH_SELECTED, chosen);
}

void startSearchDialog(HWND dialog) {
  char text[kSearchTextCapacity + 1];
  GetDlgItemTextA(dialog, IDC_SEARCH_TEXT, text, sizeof text);
  foldWhitespace(text, text);
  if (!text[0]) {
    MessageBeep(0);
    return;
  }
  // The folded text goes back into the combo box first, because the history is fed from the
  // control and not from this buffer.
  SetDlgItemTextA(dialog, IDC_SEARCH_TEXT, text);
  rememberDialogText(dialog, IDC_SEARCH_TEXT, kSearchHistory);
  lowerSearchText(text, openDialog->text, sizeof openDialog->text);
  // The buttons are a radio group: one of them is checked.
  uint32_t& flags = programSettings().optionFlags;
  flags = (flags & ~kAreaFlags) | checkedFlags(dialog, kAreas, 3);
  EndDialog(dialog, IDOK);
}

const TextDialog kSearchDialog = {IDR_HELP_MAP_SEARCH, IDC_SEARCH_TEXT,   kSearchHistory,
                                  initSearchDialog,    startSearchDialog, nullptr};

INT_PTR CALLBACK searchDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return answerTextDialog(kSearchDialog, dialog, message, wParam, lParam);
}

struct SelectionCandidates {
  ItemArray* list;
  bool complete;
};

void addSelectedCandidate(Document* document, void* argument) {
  SelectionCandidates* selection = static_cast<SelectionCandidates*>(argument);
  // The callback returns nothing and so cannot end the walk: after the first failure the remaining
  // documents are passed over and the failure is kept.
  if (selection->complete) selection->complete = addDocumentCandidate(document, selection->list);
}

// The candidates of the chosen area; false when memory ran out.
bool collectCandidates(DocumentStore& store, uint32_t flags, ItemArray* list) {
  if (flags & settings_flags::kSearchSelected) {
    SelectionCandidates selection = {list, true};
    forEachSelectedDocument(addSelectedCandidate, &selection);
    return selection.complete;
  }
  // With no folder selected this adds nothing and still succeeds, so the search starts with an
  // empty list.
  if (flags & settings_flags::kSearchCurrentFolder) return addFolderCandidates(selectedFolder(), list);
  return addFolderCandidates(&store.cacheRoot, list);
}

// The Search Results folder or one of its host groups: a new search empties
// them.
bool isInSearchResults(const DocumentStore& store, NamedItem* folder) {
  if (!folder) return false;
  if (folder == &store.searchResults) return true;
  // A domain that does not own its documents is taken for a host group of the results.
  return !asRootFolder(folder) && !static_cast<Domain*>(folder)->isOwning();
}

}  // namespace

void searchCommand() {
  FrameServices& frame = frameServices();
  // The store the panes show.
  DocumentStore* store = programStore();
  if (!store) return;
  SearchDialogState dialogState = {firstSelectedDocument() != nullptr, ""};
  openDialog = &dialogState;
  INT_PTR answer = modalCalls().dialogBoxParam(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SEARCH_CONTENTS),
                                               frame.frameWindow(), searchDialogProcedure, 0);
  openDialog = nullptr;
  if (answer != IDOK) return;
  ItemArray* candidates = new (std::nothrow) ItemArray(nullptr, 10, 10, ItemArray::Options{});
  if (!candidates || candidates->status() != 0 ||
      !collectCandidates(*store, programSettings().optionFlags, candidates)) {
    delete candidates;
    showMessage(frame.frameWindow(), kOutOfMemory);
    return;
  }
  if (isInSearchResults(*store, selectedFolder())) SendMessageA(frame.listWindow(), LVM_DELETEALLITEMS, 0, 0);
  MessageCode code = startProgramSearch(frame.frameWindow(), dialogState.text, candidates);
  if (code != kSuccess) showMessage(frame.frameWindow(), code);
}
