#include "views/domain_tree_win32.h"

#include "app/command_states.h"
#include "app/settings.h"
#include "cache/document_store.h"
#include "format/string_helpers.h"
#include "resource.h"
#include "toolkit/file_helpers_win32.h"
#include "toolkit/frame_services_win32.h"
#include "views/document_list_rules.h"
#include "views/document_list_win32.h"
#include "views/domain_order.h"
#include "views/listtip_win32.h"
#include "views/viewed_store.h"

namespace {

constexpr int kCacheRootImage = 0;
constexpr int kSearchResultsImage = 1;
constexpr int kClosedFolderImage = 2;
constexpr int kOpenFolderImage = 3;
// The overlay is part of the item's state, so hiding or unhiding a domain leaves its folder image
// alone.
constexpr UINT kHiddenOverlay = INDEXTOOVERLAYMASK(1);
constexpr uint32_t kContentsText = 6;

// Set by the selection change, so that refreshViews knows whether the list
// was already filled afresh.
bool selectionHandled = false;

// While the background pass prepares the domains, a large domain that is
// selected unprepared is left to the pass (on every processor, before the
// domains still to come) instead of being prepared here with the window
// unanswered: the list stays empty and fills at the first step that finds
// the domain prepared, or at the end. A domain of one run of the pass or
// less is still prepared at once.
constexpr int32_t kDocumentsPreparedAtOnce = 512;
bool preparingPassUnderway = false;
Domain* awaitedDomain = nullptr;

HWND treeWindow() { return frameServices().treeWindow(); }

HTREEITEM itemOf(const RootFolder& folder) { return reinterpret_cast<HTREEITEM>(folder.treeItem); }
HTREEITEM itemOf(const Domain& domain) { return reinterpret_cast<HTREEITEM>(domain.treeItem); }

HTREEITEM selectedItem() { return TreeView_GetSelection(treeWindow()); }

// The control sends TVN_SELCHANGED from inside this call, so onSelectionChanged has finished when
// it returns. Selecting the item that is already selected sends nothing.
void selectItem(HTREEITEM item) { TreeView_SelectItem(treeWindow(), item); }

// Appends an item under the parent, or at the top level when the parent is null. Returns null when
// the control refuses it; storing the handle in the object is left to the caller.
HTREEITEM insertItem(HTREEITEM parent, NamedItem* object, int image, int selectedImage, UINT state, int children) {
  TVINSERTSTRUCTA insert = {};
  insert.hParent = parent ? parent : TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_CHILDREN | TVIF_PARAM;
  // The control asks for the text whenever it draws, so a change in how names read needs a repaint
  // and no update of the items.
  insert.item.pszText = LPSTR_TEXTCALLBACKA;
  insert.item.iImage = image;
  insert.item.iSelectedImage = selectedImage;
  insert.item.state = state;
  insert.item.stateMask = TVIS_EXPANDED | TVIS_OVERLAYMASK;
  insert.item.cChildren = children;
  insert.item.lParam = reinterpret_cast<LPARAM>(object);
  return reinterpret_cast<HTREEITEM>(SendMessageA(treeWindow(), TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

UINT overlayOf(const Domain& domain) { return (domain.flags() & item_flags::kHidden) ? kHiddenOverlay : 0; }

void setOverlay(HTREEITEM item, UINT overlay) {
  TVITEMA change = {};
  change.mask = TVIF_STATE;
  change.hItem = item;
  change.state = overlay;
  // The mask limits the change to the overlay bits; the expanded and selected states stay as they
  // are.
  change.stateMask = TVIS_OVERLAYMASK;
  SendMessageA(treeWindow(), TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&change));
}

UINT overlayShown(HTREEITEM item) {
  return static_cast<UINT>(
             SendMessageA(treeWindow(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_OVERLAYMASK)) &
         TVIS_OVERLAYMASK;
}

// Walks the siblings and stops at the last one; null when the item has no children.
HTREEITEM lastChildOf(HTREEITEM item) {
  HTREEITEM child = TreeView_GetChild(treeWindow(), item);
  for (HTREEITEM next = child; next; next = TreeView_GetNextSibling(treeWindow(), next)) child = next;
  return child;
}

// The control passes the lParams of the two items, which are their store objects, and the mode
// that sortFolder put into the sort request.
int CALLBACK compareDomainItems(LPARAM first, LPARAM second, LPARAM mode) {
  NamedItem* a = reinterpret_cast<NamedItem*>(first);
  NamedItem* b = reinterpret_cast<NamedItem*>(second);
  // A top-level folder among the children would be malformed: it stays put.
  if (!a || !b || asRootFolder(a) || asRootFolder(b)) return 0;
  return compareDomains(*static_cast<Domain*>(a), *static_cast<Domain*>(b), static_cast<int32_t>(mode));
}

void sortFolder(RootFolder* folder) {
  if (!folder->treeItem) return;
  int32_t mode = programSettings().domainSortMode;
  // compareDomains reads the stored latestAccess, so it is brought up to date right before the
  // control starts comparing.
  if (mode == domain_sort::kOldestFirst || mode == domain_sort::kNewestFirst) recomputeLatestAccess(folder);
  TVSORTCB sort = {};
  sort.hParent = itemOf(*folder);
  sort.lpfnCompare = compareDomainItems;
  sort.lParam = mode;
  SendMessageA(treeWindow(), TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
}

void sortBothFolders() {
  DocumentStore* store = viewedStore();
  if (!store) return;
  sortFolder(&store->cacheRoot);
  sortFolder(&store->searchResults);
  // The selection moves with its item: the view follows it.
  HTREEITEM selected = TreeView_GetSelection(treeWindow());
  if (selected) TreeView_EnsureVisible(treeWindow(), selected);
  InvalidateRect(treeWindow(), nullptr, FALSE);
}

// What one refresh of a top-level folder did.
struct FolderRefresh {
  bool failed = false;
  bool created = false;
  bool deleted = false;
};

// Keeps the tree from redrawing from the first item a refresh adds or
// takes away to the refresh's end. A tree that redraws lays out every shown
// item again and sets its scroll bars after each insertion or deletion:
// under Wine that cost about 7 ms an item, and a load of 2,000 domains kept
// the window from answering for 17 s. Paint requests meanwhile only
// validate; the tree lays itself out and repaints whole once redrawing again.
class TreeRedrawPause {
 public:
  TreeRedrawPause() = default;
  TreeRedrawPause(const TreeRedrawPause&) = delete;
  TreeRedrawPause& operator=(const TreeRedrawPause&) = delete;
  ~TreeRedrawPause() {
    if (!paused_) return;
    SendMessageA(treeWindow(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(treeWindow(), nullptr, TRUE);
  }
  void beforeChange() {
    if (paused_) return;
    SendMessageA(treeWindow(), WM_SETREDRAW, FALSE, 0);
    paused_ = true;
  }

 private:
  bool paused_ = false;
};

// Removes a domain's item; when it is the target of the selection, the
// target moves on to the next item in display order, or the previous one.
void removeDomainItem(Domain* domain, HTREEITEM* target) {
  HTREEITEM item = itemOf(*domain);
  if (item == *target) {
    // Deleting a selected item would let the control pick a new selection itself and fill the list
    // for an item that may be the next to go.
    selectItem(nullptr);
    // The neighbours have to be looked up while the item still exists.
    HTREEITEM next = neighbourFolder(item, false);
    *target = next ? next : neighbourFolder(item, true);
  }
  // The control reports the deletion during this call, and onItemDeleted clears the domain's
  // treeItem.
  TreeView_DeleteItem(treeWindow(), item);
}

// Brings the domain items of a shown folder in line; false when an item
// could not be inserted (the others are still brought in line).
bool refreshDomainItems(RootFolder* folder, uint32_t mask, HTREEITEM* target) {
  bool complete = true;
  bool inserted = false;
  TreeRedrawPause pause;
  for (int32_t i = 0; i < folder->count(); ++i) {
    Domain* domain = folder->domain(i);
    bool visible = visibleDocumentCount(*domain, mask) > 0;
    if (!visible) {
      if (!domain->treeItem) continue;
      pause.beforeChange();
      removeDomainItem(domain, target);
    } else if (domain->treeItem) {
      if (overlayShown(itemOf(*domain)) != overlayOf(*domain)) setOverlay(itemOf(*domain), overlayOf(*domain));
    } else {
      pause.beforeChange();
      HTREEITEM item = insertItem(itemOf(*folder), domain, kClosedFolderImage, kOpenFolderImage, overlayOf(*domain), 0);
      domain->treeItem = reinterpret_cast<uintptr_t>(item);
      if (item) {
        inserted = true;
      } else {
        complete = false;
      }
    }
  }
  if (inserted) sortFolder(folder);
  return complete;
}

// Removes a top-level folder's item. A selection inside it goes to the item
// after it, or else to the last item shown before it.
void removeFolderItem(RootFolder* folder, HTREEITEM* target) {
  HTREEITEM item = itemOf(*folder);
  if (item == *target) {
    selectItem(nullptr);
    // Its domains are gone by now: the next item is the next folder.
    HTREEITEM next = neighbourFolder(item, false);
    if (next) {
      *target = next;
    } else {
      HTREEITEM before = TreeView_GetPrevSibling(treeWindow(), item);
      // In a collapsed folder the last domain is not on display, so the folder itself becomes the
      // target; in an expanded one it is the last domain.
      bool expanded = before && (TreeView_GetItemState(treeWindow(), before, TVIS_EXPANDED) & TVIS_EXPANDED);
      *target = expanded ? neighbourFolder(item, true) : before;
    }
  }
  TreeView_DeleteItem(treeWindow(), item);
}

// The folder's item is created before its domains, which need it as parent, and removed after
// them. The selection is settled at the very end.
FolderRefresh refreshFolder(RootFolder* folder, uint32_t mask, int image) {
  FolderRefresh outcome;
  bool show = folder->hasFlags(item_flags::kKeepInTree) || visibleDocumentCount(*folder, mask) > 0;
  HTREEITEM start = selectedItem();
  HTREEITEM target = start;
  if (show && !folder->treeItem) {
    // The item starts expanded and marked as having children, although its domains are inserted
    // only afterwards.
    HTREEITEM item = insertItem(nullptr, folder, image, image, TVIS_EXPANDED, 1);
    if (!item) {
      outcome.failed = true;
      return outcome;
    }
    folder->treeItem = reinterpret_cast<uintptr_t>(item);
    // Once shown, a top-level folder stays until the flag is taken away.
    folder->addFlags(item_flags::kKeepInTree);
    outcome.created = true;
  }
  if (folder->treeItem) {
    if (!refreshDomainItems(folder, mask, &target)) outcome.failed = true;
  }
  if (!show && folder->treeItem) {
    removeFolderItem(folder, &target);
    outcome.deleted = true;
  }
  // Selecting once, after the removals, fills the list a single time for the final item. A null
  // target means that no neighbour was left, and the selection stays empty.
  if (target != start && target) selectItem(target);
  return outcome;
}

// A new cache root starts with its first domain selected and the tree
// scrolled to its top left.
void showNewCacheRoot(const RootFolder& root) {
  HWND tree = treeWindow();
  HTREEITEM first = TreeView_GetChild(tree, itemOf(root));
  // This selection also fills the document list. It may scroll the tree, so the scroll position is
  // set after it.
  if (first) selectItem(first);
  TreeView_SelectSetFirstVisible(tree, itemOf(root));
  if (GetScrollPos(tree, SB_HORZ) > 0) SendMessageA(tree, WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0), 0);
}

// Flips the style instead of setting it, so it must run exactly once for each creation and each
// removal of the Search Results item. The tree is created without the style: the first creation
// turns it on, the removal turns it off.
void toggleLinesAtRoot() {
  HWND tree = treeWindow();
  SetWindowLongA(tree, GWL_STYLE, GetWindowLongA(tree, GWL_STYLE) ^ TVS_LINESATROOT);
}

// Fills the list afresh through a selection change of the same item.
void reselect() {
  suspendDocumentListRedraw();
  suspendDocumentListStatistics();
  HTREEITEM item = selectedItem();
  // Selecting the same item again would send no notification, hence the detour through an empty
  // selection. Both steps run onSelectionChanged; the outer suspensions hold the recount back
  // until the end.
  selectItem(nullptr);
  selectItem(item);
  resumeDocumentListStatistics();
  resumeDocumentListRedraw();
}

void describeSelection(NamedItem* folder) {
  char text[300] = "";
  if (folder) {
    char pattern[64];
    LoadStringA(GetModuleHandleA(nullptr), kContentsText, pattern, sizeof pattern);
    const char* values[] = {folder->name()};
    fillPattern(pattern, values, 1, text, sizeof text);
  }
  frameServices().describeListedFolder(text);
}

bool leftToThePass(const Domain& domain) {
  return preparingPassUnderway && domain.count() > kDocumentsPreparedAtOnce;
}

// Fills the list with the folder's documents as a selection does, the
// folder's domain prepared first, or leaves it empty for the pass.
void showFolderContents(NamedItem* folder) {
  HWND list = frameServices().listWindow();
  suspendDocumentListStatistics();
  UpdateWindow(treeWindow());
  suspendDocumentListRedraw();
  SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  awaitedDomain = nullptr;
  HCURSOR previousCursor = nullptr;
  bool cursorChanged = false;
  if (folder) {
    Domain* domain = asRootFolder(folder) ? nullptr : static_cast<Domain*>(folder);
    if (domain && !isDomainPrepared(*domain) && leftToThePass(*domain)) {
      awaitedDomain = domain;
      preparePassTakesFirst(domain);
    } else if (domain && !isDomainPrepared(*domain)) {
      previousCursor = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
      cursorChanged = true;
      RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      prepareDomainNow(domain);
    }
    if (!awaitedDomain) fillDocumentList(folder);
  }
  if (SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) > 0) {
    LVITEMA focus = {};
    focus.stateMask = LVIS_FOCUSED;
    focus.state = LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&focus));
  }
  resumeDocumentListRedraw();
  if (cursorChanged) SetCursor(previousCursor);
  resumeDocumentListStatistics();
  frameServices().selectionChanged();
}

void onSelectionChanged(const NMTREEVIEWA& change) {
  selectionHandled = true;
  NamedItem* folder = folderOfItem(change.itemNew.hItem);
  describeSelection(folder);
  showFolderContents(folder);
}

void onItemDeleted(const NMTREEVIEWA& deletion) {
  NamedItem* object = reinterpret_cast<NamedItem*>(deletion.itemOld.lParam);
  if (!object) return;
  if (object == awaitedDomain) awaitedDomain = nullptr;
  if (RootFolder* folder = asRootFolder(object)) {
    folder->treeItem = 0;
  } else {
    static_cast<Domain*>(object)->treeItem = 0;
  }
}

void onGetText(NMTVDISPINFOA* request) {
  // Images and the child count are stored at insertion, so text is the one thing answered here.
  // The buffer belongs to the control and holds cchTextMax characters.
  if (!(request->item.mask & TVIF_TEXT) || !request->item.pszText || request->item.cchTextMax <= 0) return;
  NamedItem* object = reinterpret_cast<NamedItem*>(request->item.lParam);
  if (!object) {
    request->item.pszText[0] = 0;
    return;
  }
  if (asRootFolder(object)) {
    copyBounded(request->item.pszText, object->name(), request->item.cchTextMax);
    return;
  }
  const Settings& settings = programSettings();
  domainItemText(object->name(), settings.domainSortMode,
                 (settings.optionFlags & settings_flags::kNameReflectsSort) != 0, request->item.pszText,
                 request->item.cchTextMax);
}

void changeDomainSortMode(DomainSortCommand command) {
  Settings& settings = programSettings();
  int32_t mode = nextDomainSortMode(settings.domainSortMode, command);
  // Choosing the current name order again does nothing. The date command always passes, since it
  // flips between 2 and -2.
  if (mode == settings.domainSortMode) return;
  settings.domainSortMode = mode;
  sortBothFolders();
}

void flipNameReflectsSort() {
  Settings& settings = programSettings();
  settings.optionFlags ^= settings_flags::kNameReflectsSort;
  if (settings.domainSortMode == domain_sort::kHierarchical) InvalidateRect(treeWindow(), nullptr, FALSE);
  frameServices().viewTogglesChanged();
}

void selectNeighbour(bool previous) {
  HTREEITEM target = neighbourFolder(selectedItem(), previous);
  // At either end there is no neighbour, and the selection is kept rather than cleared.
  if (target) selectItem(target);
}

// The loaded library's version, read from its file: the style is only
// asked for when the version says it works.
bool libraryShowsSelectionAlways() {
  HMODULE library = GetModuleHandleA("COMCTL32.DLL");
  if (!library) return false;
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(library, path, sizeof path);
  // A length equal to the buffer size means the path was cut off and would name the wrong file.
  if (length == 0 || length >= sizeof path) return false;
  VS_FIXEDFILEINFO version;
  if (!readFileVersion(path, &version)) return false;
  return treeShowsSelectionAlways(version.dwFileVersionMS, version.dwFileVersionLS);
}

}  // namespace

HWND createDomainTree(HWND parent) {
  DWORD style = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_NOTOOLTIPS;
  if (libraryShowsSelectionAlways()) style |= TVS_SHOWSELALWAYS;
  HWND tree =
      CreateWindowExA(WS_EX_CLIENTEDGE, WC_TREEVIEWA, "", style, 0, 0, 0, 0, parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDomainTreeId)), GetModuleHandleA(nullptr), nullptr);
  if (!tree) return nullptr;
  // A new tree waits for no pass of an earlier one.
  preparingPassUnderway = false;
  awaitedDomain = nullptr;
  SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(frameServices().folderImages()));
  // A tip that cannot be made leaves the tree without tips.
  if (programSettings().optionFlags & settings_flags::kShowListtips) attachListTip(tree);
  return tree;
}

LRESULT handleDomainTreeNotify(NMHDR* header) {
  switch (header->code) {
    case TVN_GETDISPINFOA:
      onGetText(reinterpret_cast<NMTVDISPINFOA*>(header));
      break;
    case TVN_SELCHANGEDA:
      onSelectionChanged(*reinterpret_cast<NMTREEVIEWA*>(header));
      break;
    case TVN_DELETEITEMA:
      onItemDeleted(*reinterpret_cast<NMTREEVIEWA*>(header));
      break;
    case NM_SETFOCUS:
      // The commands follow the pane that has the focus.
      frameServices().selectionChanged();
      break;
    default:
      break;
  }
  return 0;
}

void refreshViews(int parts) {
  DocumentStore* store = viewedStore();
  if (!store || !treeWindow()) return;
  uint32_t mask = exclusionMask(programSettings().optionFlags);
  selectionHandled = false;
  if (parts & kRefreshCacheRoot) {
    FolderRefresh outcome = refreshFolder(&store->cacheRoot, mask, kCacheRootImage);
    if (outcome.created) showNewCacheRoot(store->cacheRoot);
  }
  if (parts & kRefreshSearchResults) {
    FolderRefresh outcome = refreshFolder(&store->searchResults, mask, kSearchResultsImage);
    if (outcome.created || outcome.deleted) toggleLinesAtRoot();
  }
  if (selectionHandled) return;
  if (!(parts & kRefreshList)) {
    frameServices().selectionChanged();
  } else if (parts & kRefreshReselect) {
    reselect();
  } else if (awaitedDomain && awaitedDomain == selectedFolder()) {
    // Not before the pass has prepared it, as its selection waits for.
    frameServices().selectionChanged();
  } else {
    fillDocumentList(nullptr);
  }
}

void preparingPassBegins() { preparingPassUnderway = true; }

void showAwaitedDomainIfPrepared() {
  if (!awaitedDomain || !isDomainPrepared(*awaitedDomain)) return;
  if (awaitedDomain != selectedFolder()) {
    awaitedDomain = nullptr;
    return;
  }
  showFolderContents(awaitedDomain);
}

void preparingPassEnds() {
  preparingPassUnderway = false;
  if (!awaitedDomain) return;
  // A domain the pass passed over (Find's walk held it) is prepared now, as
  // any selection without the pass.
  if (awaitedDomain == selectedFolder()) {
    showFolderContents(awaitedDomain);
  } else {
    awaitedDomain = nullptr;
  }
}

NamedItem* selectedFolder() { return folderOfItem(selectedItem()); }

NamedItem* folderOfItem(HTREEITEM item) {
  if (!item || !treeWindow()) return nullptr;
  TVITEMA read = {};
  read.mask = TVIF_PARAM;
  read.hItem = item;
  if (!SendMessageA(treeWindow(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&read))) return nullptr;
  return reinterpret_cast<NamedItem*>(read.lParam);
}

// Relies on the tree being two levels deep: it climbs one parent and descends to one level of
// children. With a root R holding A and B, followed by S, the next item after B is S, the previous
// one before S is B, and the one before A is R.
HTREEITEM neighbourFolder(HTREEITEM item, bool previous) {
  HWND tree = treeWindow();
  if (!item || !tree) return nullptr;
  if (previous) {
    HTREEITEM sibling = TreeView_GetPrevSibling(tree, item);
    if (!sibling) return TreeView_GetParent(tree, item);
    HTREEITEM last = lastChildOf(sibling);
    return last ? last : sibling;
  }
  if (HTREEITEM child = TreeView_GetChild(tree, item)) return child;
  if (HTREEITEM sibling = TreeView_GetNextSibling(tree, item)) return sibling;
  HTREEITEM parent = TreeView_GetParent(tree, item);
  return parent ? TreeView_GetNextSibling(tree, parent) : nullptr;
}

void describeFolderForCommands(HTREEITEM item, CommandContext* context) {
  // A context menu passes its clicked item; without one the selection counts. If that is missing
  // too, every lookup below yields null and the context reads as no folder.
  if (!item) item = treeWindow() ? selectedItem() : nullptr;
  NamedItem* folder = folderOfItem(item);
  context->hasPreviousFolder = neighbourFolder(item, true) != nullptr;
  context->hasNextFolder = neighbourFolder(item, false) != nullptr;
  context->folderHideable = false;
  context->folderHidden = false;
  if (!folder) {
    context->folderKind = FolderKind::None;
  } else if (asRootFolder(folder)) {
    context->folderKind = FolderKind::RootFolder;
  } else {
    // Only the cache root's domains own their documents.
    Domain* domain = static_cast<Domain*>(folder);
    context->folderKind = domain->isOwning() ? FolderKind::CacheDomain : FolderKind::SearchDomain;
    context->folderHideable = domain->hasFlags(item_flags::kHideable);
    context->folderHidden = domain->hasFlags(item_flags::kHidden);
  }
}

// True means the command belongs to the tree, even when it changed nothing, such as Next Folder on
// the last item.
bool handleDomainTreeCommand(int command) {
  switch (command) {
    case IDM_SORT_DOMAINS_ALPHABETICALLY:
      changeDomainSortMode(DomainSortCommand::Alphabetically);
      return true;
    case IDM_SORT_DOMAINS_HIERARCHICALLY:
      changeDomainSortMode(DomainSortCommand::Hierarchically);
      return true;
    case IDM_SORT_DOMAINS_BY_DATE:
      changeDomainSortMode(DomainSortCommand::ByDate);
      return true;
    case IDM_NAME_REFLECTS_SORT:
      flipNameReflectsSort();
      return true;
    case IDM_PREVIOUS_FOLDER:
      selectNeighbour(true);
      return true;
    case IDM_NEXT_FOLDER:
      selectNeighbour(false);
      return true;
    default:
      return false;
  }
}
