#include "actions/item_commands_win32.h"

#include <new>

#include "actions/browser_link_win32.h"
#include "actions/clipboard_text_win32.h"
#include "actions/delete_documents_win32.h"
#include "actions/global_buffer.h"
#include "actions/properties_win32.h"
#include "actions/quick_view_win32.h"
#include "actions/send_to_menu_win32.h"
#include "actions/transfer_win32.h"
#include "app/message_box_win32.h"
#include "app/store_links_win32.h"
#include "base/item_array.h"
#include "cache/document_store.h"
#include "cache/hidden_lists.h"
#include "resource.h"
#include "save/save_as_win32.h"
#include "toolkit/frame_services_win32.h"
#include "views/document_list_win32.h"
#include "views/domain_tree_win32.h"
#include "views/viewed_store.h"

namespace {

constexpr int kRefreshEverything = kRefreshCacheRoot | kRefreshSearchResults | kRefreshList;

// The snapshot is read, not the menus, so a command that arrives by another way than a menu is
// held to the same rule.
bool isEnabled(const SelectionCommandStates& states, int command) {
  return (stateOf(states, static_cast<uint16_t>(command)) & command_state::kEnabledBit) != 0;
}

// The toolbar's check button unhides when it shows pressed (everything
// selected is hidden) and hides otherwise.
int resolveHideToggle(int command, const SelectionCommandStates& states) {
  if (command != IDM_HIDE_TOGGLE) return command;
  return (stateOf(states, IDM_HIDE_TOGGLE) & command_state::kChecked) ? IDM_UNHIDE : IDM_HIDE;
}

void showResult(MessageCode code) {
  if (code != kSuccess) showMessage(frameServices().frameWindow(), code);
}

// The selected documents in list order, deleted ones included, in a list
// that owns none of them; null (after the out-of-memory message) when the
// list cannot be made.
void addToList(Document* document, void* list) { static_cast<ItemArray*>(list)->add(document); }

ItemArray* collectSelectedDocuments() {
  ItemArray* list = new (std::nothrow) ItemArray(nullptr, 10, 10, {false, false, false});
  // A constructor returns nothing, so its failure shows in status; such a list is treated like a
  // failed allocation.
  if (list && list->status() != 0) {
    delete list;
    list = nullptr;
  }
  if (!list) {
    showOutOfMemory();
    return nullptr;
  }
  forEachSelectedDocument(addToList, list);
  return list;
}

void hideSelected(Document* document, void* store) { hideDocument(static_cast<DocumentStore*>(store), document); }
void unhideSelected(Document* document, void* store) { unhideDocument(static_cast<DocumentStore*>(store), document); }

// A text list for the clipboard: appending stops at the first failure, and
// what was appended still goes.
struct TextList {
  GlobalBuffer buffer;
  bool full = false;
};

void appendUrl(Document* document, void* argument) {
  TextList* list = static_cast<TextList*>(argument);
  // full is never set back, so a short URL after one that did not fit is not added either, and the
  // list has no gap in the middle.
  if (!list->full && !appendText(&list->buffer, document->name())) list->full = true;
}

// Copy URL: the selected documents' URLs (or one text), one per line
// without a line end after the last.
void copyUrls(const char* single) {
  TextList list;
  // appendText puts the line end after each URL, the last one included, so the buffer still ends
  // in one when copyTextToClipboard receives it.
  if (!setSeparator(&list.buffer, "\r\n")) return;
  if (single) {
    appendText(&list.buffer, single);
  } else {
    forEachSelectedDocument(appendUrl, &list);
  }
  copyTextToClipboard(&list.buffer);
  freeBuffer(&list.buffer);
  setSeparator(&list.buffer, nullptr);
}

void openFirstSelected() {
  Document* document = firstSelectedDocument();
  // The selection can be empty even though the command was enabled in the snapshot, hence the test
  // for null.
  if (document) showResult(openInBrowser(viewedStore(), document->name(), true));
}

void quickViewFirstSelected() {
  Document* document = firstSelectedDocument();
  if (document) showResult(quickView(*viewedStore(), *document));
}

void saveSelected() {
  // Refused before the list is made, so this way out has nothing to release.
  if (refuseWhenBusy(work_kind::kPrepare)) return;
  if (ItemArray* documents = collectSelectedDocuments()) saveSelection(documents);
}

// Save As on a domain of the tree: every document of it whose cache file
// has not been deleted, in the domain's order, hidden ones included, as the
// console tool saves a host.
void saveDomain(const Domain& domain) {
  if (refuseWhenBusy(work_kind::kPrepare)) return;
  ItemArray* documents = new (std::nothrow) ItemArray(nullptr, 10, 10, {false, false, false});
  if (!documents || documents->status() != 0) {
    delete documents;
    showOutOfMemory();
    return;
  }
  for (int32_t i = 0; i < domain.count(); ++i) {
    Document* document = domain.document(i);
    if (document->hasFlags(item_flags::kDeleted)) continue;
    if (documents->add(document) < 0) {
      delete documents;
      showOutOfMemory();
      return;
    }
  }
  saveSelection(documents);
}

void showSelectedProperties() {
  if (refuseWhenBusy(work_kind::kPrepare)) return;
  if (ItemArray* documents = collectSelectedDocuments()) showProperties(frameServices().frameWindow(), documents);
}

void hideOrUnhideSelected(int command) {
  // The toggle has been resolved by now and the caller passes only these two commands, so whatever
  // is not IDM_HIDE is IDM_UNHIDE.
  forEachSelectedDocument(command == IDM_HIDE ? hideSelected : unhideSelected, viewedStore());
  // One refresh after the walk: a refresh for each document could change the list while its
  // selection is being walked.
  refreshViews(kRefreshEverything);
}

void deleteSelected(Domain* domain) {
  if (refuseWhenBusy(work_kind::kPrepare)) return;
  // Null is handed on as it is and makes deleteDocuments take the selection instead of a domain.
  deleteDocuments(domain);
}

// The domain an item command may act on: a domain, never a top-level
// folder.
Domain* domainOfItem(HTREEITEM item) {
  NamedItem* folder = item ? folderOfItem(item) : selectedFolder();
  // This test is what makes the cast below valid: only a folder that asRootFolder does not
  // recognize is taken for a Domain.
  if (!folder || asRootFolder(folder)) return nullptr;
  return static_cast<Domain*>(folder);
}

}  // namespace

void handleDocumentCommand(int command, const SelectionCommandStates& states) {
  if (!viewedStore()) return;
  int sendToCommand = command >= IDM_SEND_TO_FIRST ? command : 0;
  command = resolveHideToggle(command, states);
  if (!isEnabled(states, sendToCommand ? IDM_SEND_TO_FIRST : command)) return;
  switch (command) {
    case IDM_OPEN:
      openFirstSelected();
      break;
    case IDM_QUICK_VIEW:
      quickViewFirstSelected();
      break;
    case IDM_SAVE_AS:
      saveSelected();
      break;
    case IDM_PROPERTIES:
      showSelectedProperties();
      break;
    case IDM_HIDE:
    case IDM_UNHIDE:
      hideOrUnhideSelected(command);
      break;
    case IDM_DELETE:
      deleteSelected(nullptr);
      break;
    case IDM_COPY:
      transferSelection(kTransferToClipboard);
      break;
    case IDM_COPY_URL:
      copyUrls(nullptr);
      break;
    case IDM_GO_TO_DOMAIN:
      goToDomain();
      break;
    default:
      if (sendToCommand) showResult(sendToTarget(sendToCommand));
      break;
  }
}

void handleFolderCommand(int command, HTREEITEM item, const SelectionCommandStates& states) {
  DocumentStore* store = viewedStore();
  if (!store) return;
  Domain* domain = domainOfItem(item);
  command = resolveHideToggle(command, states);
  if (!domain || !isEnabled(states, command)) return;
  switch (command) {
    case IDM_COPY_URL:
      copyUrls(domain->name());
      break;
    case IDM_HIDE:
      hideDomain(store, domain);
      refreshViews(kRefreshCacheRoot);
      break;
    case IDM_UNHIDE:
      unhideDomain(store, domain);
      refreshViews(kRefreshCacheRoot);
      break;
    case IDM_DELETE:
      deleteSelected(domain);
      break;
    case IDM_SAVE_AS:
      saveDomain(*domain);
      break;
    default:
      break;
  }
}

void goToDomain() {
  Document* selected = firstSelectedDocument();
  DocumentStore* store = viewedStore();
  if (!selected || !store) return;
  Domain* domain = nullptr;
  if (findDocument(store->cacheRoot, selected->name(), &domain) != selected || !domain || !domain->treeItem) return;
  FrameServices& frame = frameServices();
  TreeView_SelectItem(frame.treeWindow(), reinterpret_cast<HTREEITEM>(domain->treeItem));
  LVFINDINFOA find = {};
  find.flags = LVFI_PARAM;
  find.lParam = reinterpret_cast<LPARAM>(selected);
  int index = static_cast<int>(
      SendMessageA(frame.listWindow(), LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
  if (index < 0) return;
  LVITEMA change = {};
  change.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  change.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(frame.listWindow(), LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  SendMessageA(frame.listWindow(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
}
