#include "search/find_win32.h"

#include <windows.h>
#include <commctrl.h>

#include "app/message_box_win32.h"
#include "app/modal_calls_win32.h"
#include "app/settings.h"
#include "app/wait_cursor_win32.h"
#include "cache/document_store.h"
#include "cache/preparation.h"
#include "cache/store_lock.h"
#include "extract/html_scanner_text.h"
#include "resource.h"
#include "search/find_pause_win32.h"
#include "search/search_words.h"
#include "search/text_dialog_win32.h"
#include "toolkit/frame_services_win32.h"
#include "views/document_list_rules.h"
#include "views/domain_tree_win32.h"
#include "views/viewed_store.h"

namespace {

constexpr const char* kFindHistory = "FindHistory";
constexpr uint32_t kFindFlags =
    settings_flags::kFindInDomains | settings_flags::kFindInUrls | settings_flags::kFindInTitles;

struct FindState {
  char text[kSearchTextCapacity];
  bool searched;
};
FindState lastFind = {};

const ControlFlag kLookAt[] = {{IDC_FIND_IN_DOMAINS, settings_flags::kFindInDomains},
                               {IDC_FIND_IN_URLS, settings_flags::kFindInUrls},
                               {IDC_FIND_IN_TITLES, settings_flags::kFindInTitles}};

void enableFindButton(HWND dialog) {
  EnableWindow(GetDlgItem(dialog, IDOK), GetWindowTextLengthA(GetDlgItem(dialog, IDC_FIND_TEXT)) > 0);
}

void initFindDialog(HWND dialog) {
  uint32_t flags = programSettings().optionFlags;
  for (const auto& box : kLookAt) CheckDlgButton(dialog, box.control, (flags & box.flag) ? BST_CHECKED : BST_UNCHECKED);
  enableFindButton(dialog);
}

void findTextChanged(HWND dialog, int code) {
  // A choice from the list shows in the edit field only after its
  // notification: the button follows the choice itself.
  if (code == CBN_SELCHANGE) {
    EnableWindow(GetDlgItem(dialog, IDOK), SendDlgItemMessageA(dialog, IDC_FIND_TEXT, CB_GETCURSEL, 0, 0) >= 0);
  } else if (code == CBN_EDITCHANGE) {
    enableFindButton(dialog);
  }
}

void confirmFindDialog(HWND dialog) {
  char text[kSearchTextCapacity + 1];
  GetDlgItemTextA(dialog, IDC_FIND_TEXT, text, sizeof text);
  if (!text[0]) return;
  rememberDialogText(dialog, IDC_FIND_TEXT, kFindHistory);
  lowerSearchText(text, lastFind.text, sizeof lastFind.text);
  lastFind.searched = true;
  uint32_t& flags = programSettings().optionFlags;
  flags = (flags & ~kFindFlags) | checkedFlags(dialog, kLookAt, 3);
  EndDialog(dialog, IDOK);
}

const TextDialog kFindDialog = {IDR_HELP_MAP_FIND, IDC_FIND_TEXT,     kFindHistory,
                                initFindDialog,    confirmFindDialog, findTextChanged};

INT_PTR CALLBACK findDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return answerTextDialog(kFindDialog, dialog, message, wParam, lParam);
}

// The documents the list shows for a folder, in its order: the same view
// filter and sort key. Not owning; sorted once it is filled.
class ListedOrder : public ItemArray {
 public:
  explicit ListedOrder(int32_t key) : ItemArray(nullptr, 10, 10, {true, false, false}), key_(key) {}
  int compareItems(const NamedItem* a, const NamedItem* b) const override {
    return compareDocuments(*static_cast<const Document*>(a), *static_cast<const Document*>(b), key_);
  }

 private:
  int32_t key_;
};

void addListed(const Domain& domain, uint32_t mask, ItemArray* list) {
  for (int32_t i = 0; i < domain.count(); ++i) {
    Document* document = domain.document(i);
    if (!(lockedFlags(*document) & mask)) list->insertAt(list->count(), document);
  }
}

// What stopped the walk before its end, when something did.
enum class Walk { GoOn, Stopped };

Walk pauseWhenDue(FindPause* pause) {
  if (!pause->due()) return Walk::GoOn;
  return pause->pause() == FindPause::Answer::GoOn ? Walk::GoOn : Walk::Stopped;
}

// A domain is prepared first, as selecting it would prepare it: its titles
// are then the page titles the list will show, and it sorts as the list
// sorts it. The walk pauses between the parts.
constexpr int32_t kDocumentsPerPart = 8;

Walk prepareFolder(NamedItem* folder, FindPause* pause) {
  DocumentStore* store = viewedStore();
  if (!store || asRootFolder(folder) || isDomainPrepared(*static_cast<Domain*>(folder))) return Walk::GoOn;
  DomainPreparation preparation(store, static_cast<Domain*>(folder));
  while (!preparation.advance(kDocumentsPerPart)) {
    if (pauseWhenDue(pause) == Walk::Stopped) return Walk::Stopped;
  }
  return Walk::GoOn;
}

// A top-level folder lists the documents of all its domains, whatever a
// domain's own Hidden flag. False when memory ran out.
bool fillListedOrder(NamedItem* folder, uint32_t mask, ItemArray* list) {
  list->removeAll();
  ItemArray* items = static_cast<ItemArray*>(folder);
  if (!list->reserve(items->isNested() ? items->countNested() : items->count())) return false;
  if (RootFolder* root = asRootFolder(folder)) {
    for (int32_t i = 0; i < root->count(); ++i) addListed(*root->domain(i), mask, list);
  } else {
    addListed(*static_cast<Domain*>(folder), mask, list);
  }
  list->sortStable();
  return true;
}

bool documentMatches(const Document& document, bool inUrls, bool inTitles) {
  if (inTitles) {
    // The preparing worker may be replacing the title.
    StoreLockHolder hold;
    if (findNoCase(document.title(), lastFind.text)) return true;
  }
  return inUrls && findNoCase(document.name(), lastFind.text);
}

int listIndexOf(const Document* document) {
  LVFINDINFOA find = {};
  find.flags = LVFI_PARAM;
  find.lParam = reinterpret_cast<LPARAM>(document);
  HWND list = frameServices().listWindow();
  return static_cast<int>(SendMessageA(list, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
}

// Where the walk starts in the current folder: behind the first selected
// item when the list has the focus. Read before the walk first pauses, as
// the focus may leave the program meanwhile.
struct StartItem {
  const NamedItem* document;  // null: from the folder's first document
  int first;                  // the item's index in the list
};

StartItem startItemOfList() {
  HWND list = frameServices().listWindow();
  if (GetFocus() != list) return {nullptr, -1};
  int first = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  if (first < 0) return {nullptr, -1};
  LVITEMA item = {};
  item.mask = LVIF_PARAM;
  item.iItem = first;
  SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  return {reinterpret_cast<const NamedItem*>(item.lParam), first};
}

// The item is looked up by its document, as the list may hold equal items
// in another order than a fresh sort.
int32_t startInCurrentFolder(const ItemArray& listed, const StartItem& start) {
  if (start.first < 0) return 0;
  int32_t position = listed.indexOf(const_cast<NamedItem*>(start.document));
  return (position >= 0 ? position : start.first) + 1;
}

void setListItemState(int index, UINT state, UINT mask) {
  LVITEMA change = {};
  change.state = state;
  change.stateMask = mask;
  HWND list = frameServices().listWindow();
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
}

// The folder's item is selected, which fills the list when it changes.
void selectDocumentMatch(HTREEITEM item, const Document* document, int32_t position) {
  FrameServices& frame = frameServices();
  TreeView_SelectItem(frame.treeWindow(), item);
  // The walk prepared the domain; a selection that left it to the pass has
  // an empty list until now.
  showAwaitedDomainIfPrepared();
  setListItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  int index = listIndexOf(document);
  if (index < 0) index = position;
  setListItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SendMessageA(frame.listWindow(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
  SetFocus(frame.listWindow());
}

}  // namespace

const char* findText() { return lastFind.text; }

void forgetFindText() { lastFind = FindState{}; }

MessageCode findNext() {
  FrameServices& frame = frameServices();
  HTREEITEM item = TreeView_GetSelection(frame.treeWindow());
  NamedItem* folder = folderOfItem(item);
  if (!folder) return kSuccess;
  const Settings& settings = programSettings();
  const bool inDomains = settings.optionFlags & settings_flags::kFindInDomains;
  const bool inUrls = settings.optionFlags & settings_flags::kFindInUrls;
  const bool inTitles = settings.optionFlags & settings_flags::kFindInTitles;
  const uint32_t mask = exclusionMask(settings.optionFlags);
  ListedOrder listed(settings.documentSortKey);
  if (listed.status() != 0) return kOutOfMemory;
  const StartItem startItem = startItemOfList();
  FindPause pause(frame.frameWindow());
  bool currentFolder = true;
  for (;;) {
    if (inUrls || inTitles) {
      if (prepareFolder(folder, &pause) == Walk::Stopped) return kSuccess;
      if (!fillListedOrder(folder, mask, &listed)) return kOutOfMemory;
      int32_t start = currentFolder ? startInCurrentFolder(listed, startItem) : 0;
      for (int32_t i = start; i < listed.count(); ++i) {
        const Document* document = static_cast<const Document*>(listed.at(i));
        if (documentMatches(*document, inUrls, inTitles)) {
          selectDocumentMatch(item, document, i);
          return kSuccess;
        }
        if (pauseWhenDue(&pause) == Walk::Stopped) return kSuccess;
      }
    }
    currentFolder = false;
    // The current folder's own name is never tested: the walk starts inside
    // it, and tests a name when it enters the folder.
    item = neighbourFolder(item, false);
    if (!item) return kSearchFinished;
    folder = folderOfItem(item);
    if (!folder) continue;
    if (inDomains && findNoCase(folder->name(), lastFind.text)) {
      TreeView_SelectItem(frame.treeWindow(), item);
      SetFocus(frame.treeWindow());
      return kSuccess;
    }
    if (pauseWhenDue(&pause) == Walk::Stopped) return kSuccess;
  }
}

MessageCode findCommand(bool repeat) {
  HWND window = frameServices().frameWindow();
  // The walk answers messages as it goes: a Find they bring is refused.
  if (findWalkRunning()) {
    MessageBeep(0);
    return kSuccess;
  }
  if (!repeat || !lastFind.searched) {
    INT_PTR answer = modalCalls().dialogBoxParam(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_FIND), window,
                                                 findDialogProcedure, 0);
    if (answer != IDOK) return kSuccess;
  }
  MessageCode code;
  {
    WaitCursor waiting;
    setFindWalkRunning(true);
    code = findNext();
    setFindWalkRunning(false);
  }
  if (code != kSuccess && IsWindow(window)) showMessage(window, code);
  return code;
}
