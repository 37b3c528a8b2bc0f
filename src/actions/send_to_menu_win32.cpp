#include "actions/send_to_menu_win32.h"

#include <shellapi.h>
#include <string.h>

#include <new>

#include "actions/ole_session_win32.h"
#include "actions/shell_ids_win32.h"
#include "actions/transfer_win32.h"
#include "format/string_helpers.h"
#include "platform/platform.h"
#include "resource.h"

static_assert(kSendToFirstCommand == IDM_SEND_TO_FIRST, "the menu resource's placeholder is the first target");
static_assert(kSendToLastCommand < SC_SIZE, "targets stay below the system commands");

namespace {

// Geometry of an entry, in pixels.
constexpr int kIconLeft = 6;
constexpr int kIconSize = 16;
constexpr int kTextLeft = 28;
constexpr int kExtraHeight = 4;
constexpr int kMinimumHeight = 20;

// Borrowed: setSendToFolder takes no reference, and openSendToFolder adds one for the length of a
// build.
IShellFolder* chosenFolder = nullptr;
// The submenu of the last build, whose entries the commands name.
HMENU builtMenu = nullptr;
// The text height of the last measure, for centring the names.
int measuredTextHeight = 0;

template <typename T>
void releaseInterface(T* object) {
  if (object) object->Release();
}

// Also takes a half-made record from makeItem, whose fields start as null. The record must no
// longer be reachable from a menu entry that stays.
void releaseItem(SendToItem* item) {
  if (!item) return;
  releaseInterface(item->folder);
  freePidl(item->identifier);
  if (item->icon) DestroyIcon(item->icon);
  delete item;
}

// The copy comes from the shell's allocator because releaseItem gives it back through freePidl.
// Null for a null list, without an allocator, or when memory ran out.
LPITEMIDLIST copyPidl(LPCITEMIDLIST list) {
  UINT size = pidlSize(list);
  IMalloc* allocator = shellAllocator();
  void* copy = allocator && size ? allocator->Alloc(size) : nullptr;
  if (copy) memcpy(copy, list, size);
  return static_cast<LPITEMIDLIST>(copy);
}

// The record of an enumerated item, or null when it cannot be completed.
SendToItem* makeItem(IShellFolder* folder, LPCITEMIDLIST child) {
  SendToItem* item = new (std::nothrow) SendToItem{};
  if (!item) return nullptr;
  // The record holds its folder because the identifier means something only relative to it:
  // binding a subfolder and asking for the drop target both go through this folder later.
  folder->AddRef();
  item->folder = folder;
  item->identifier = copyPidl(child);
  // GetAttributesOf reads this as the mask of attributes wanted and writes back those the item
  // has, so set bits ask for them all; the folder bit decides between entry and submenu.
  item->attributes = 0xFFFFFFFF;
  STRRET name = {};
  if (!item->identifier || FAILED(folder->GetAttributesOf(1, &child, &item->attributes)) ||
      FAILED(folder->GetDisplayNameOf(child, SHGDN_NORMAL, &name))) {
    releaseItem(item);
    return nullptr;
  }
  displayNameText(&name, child, item->name, sizeof item->name);
  STRRET parsing = {};
  // The icon is optional: if the path or the icon cannot be had, the field stays null and the
  // entry is drawn with its name alone. An icon received here is the record's to destroy.
  if (SUCCEEDED(folder->GetDisplayNameOf(child, SHGDN_FORPARSING, &parsing))) {
    char path[MAX_PATH];
    displayNameText(&parsing, child, path, sizeof path);
    SHFILEINFOA info = {};
    if (SHGetFileInfoA(path, 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON)) item->icon = info.hIcon;
  }
  return item;
}

// Only owner-drawn entries carry a record. The type is checked first, so the plain text entry of
// an empty folder gives null.
const SendToItem* itemOf(HMENU menu, UINT position) {
  MENUITEMINFOA info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_DATA | MIIM_FTYPE;
  if (!GetMenuItemInfoA(menu, position, TRUE, &info) || !(info.fType & MFT_OWNERDRAW)) return nullptr;
  return reinterpret_cast<const SendToItem*>(info.dwItemData);
}

// Where the item goes among the entries of this level: before the first
// it sorts before in the folder's own order.
UINT positionFor(HMENU menu, IShellFolder* folder, LPCITEMIDLIST child) {
  UINT count = static_cast<UINT>(GetMenuItemCount(menu));
  for (UINT position = 0; position < count; ++position) {
    const SendToItem* placed = itemOf(menu, position);
    if (!placed) continue;
    HRESULT order = folder->CompareIDs(0, child, placed->identifier);
    // The order is the low 16 bits of the result read as signed: 0xFFFF is -1, so the child goes
    // before the placed item. Equal items give 0 and a failed comparison is passed over, so in
    // both cases the search goes on, at worst to the end of the menu.
    if (SUCCEEDED(order) && static_cast<short>(HRESULT_CODE(order)) < 0) return position;
  }
  return count;
}

// With a popup the entry gets a submenu and its command is not set; otherwise it gets the command.
// When this gives false, the record and the popup still belong to the caller.
bool insertEntry(HMENU menu, UINT position, SendToItem* item, HMENU popup, UINT command) {
  MENUITEMINFOA info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_DATA | (popup ? MIIM_SUBMENU : MIIM_ID);
  info.fType = MFT_OWNERDRAW;
  info.dwItemData = reinterpret_cast<ULONG_PTR>(item);
  info.hSubMenu = popup;
  info.wID = command;
  return InsertMenuItemA(menu, position, TRUE, &info) != FALSE;
}

// A plain string entry, not an owner-drawn one, so no record is looked for when it is cleared or
// searched.
void addEmptyEntry(HMENU menu) {
  char text[64] = "";
  LoadStringA(GetModuleHandleA(nullptr), IDS_EMPTY, text, sizeof text);
  AppendMenuA(menu, MF_STRING | MF_GRAYED | MF_DISABLED, 0, text);
}

// Declared ahead because addSubfolder and fillMenu call each other, going one folder level deeper
// each time.
void fillMenu(HMENU menu, IShellFolder* folder, UINT* nextCommand);

// A subfolder becomes a nested submenu filled from it.
bool addSubfolder(HMENU menu, UINT position, SendToItem* item, UINT* nextCommand) {
  IShellFolder* subfolder = nullptr;
  if (FAILED(item->folder->BindToObject(item->identifier, nullptr, IID_IShellFolder,
                                        reinterpret_cast<void**>(&subfolder)))) {
    return false;
  }
  HMENU popup = CreatePopupMenu();
  // The entry goes in before the popup is filled. From then on the parent menu owns the popup, so
  // it is destroyed here only when the insertion failed.
  bool inserted = popup && insertEntry(menu, position, item, popup, 0);
  if (inserted) {
    fillMenu(popup, subfolder, nextCommand);
  } else if (popup) {
    DestroyMenu(popup);
  }
  subfolder->Release();
  return inserted;
}

// The command counter is shared by all levels of a build. If the enumeration gives a file, a
// subfolder with two files and another file, the files get 2001, 2002, 2003 and 2004, and the
// subfolder takes no number.
void fillMenu(HMENU menu, IShellFolder* folder, UINT* nextCommand) {
  IEnumIDList* items = nullptr;
  if (folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items) == S_OK && items) {
    LPITEMIDLIST child = nullptr;
    ULONG fetched = 0;
    while (items->Next(1, &child, &fetched) == S_OK && fetched == 1) {
      SendToItem* item = makeItem(folder, child);
      if (item) {
        UINT position = positionFor(menu, folder, child);
        bool added;
        if (item->attributes & SFGAO_FOLDER) {
          added = addSubfolder(menu, position, item, nextCommand);
        } else {
          // Once the numbers are used up, further files are left out. The counter moves only after
          // a successful insertion, so a failed one leaves no gap.
          added = *nextCommand <= static_cast<UINT>(kSendToLastCommand) &&
                  insertEntry(menu, position, item, nullptr, *nextCommand);
          if (added) ++*nextCommand;
        }
        // An inserted record belongs to the menu from here on; one that was not inserted has no
        // other owner.
        if (!added) releaseItem(item);
      }
      // The enumerator's list is freed on every turn, which is possible because makeItem keeps a
      // copy.
      freePidl(child);
    }
    items->Release();
  }
  if (GetMenuItemCount(menu) == 0) addEmptyEntry(menu);
}

// Gives a reference the caller must release, whether the folder was set or is the user's own. Null
// when the shell cannot supply it, which buildSendToMenu shows as an empty menu.
IShellFolder* openSendToFolder() {
  if (chosenFolder) {
    chosenFolder->AddRef();
    return chosenFolder;
  }
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop))) return nullptr;
  LPITEMIDLIST location = nullptr;
  IShellFolder* folder = nullptr;
  if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_SENDTO, &location)) &&
      FAILED(desktop->BindToObject(location, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder)))) {
    folder = nullptr;
  }
  freePidl(location);
  desktop->Release();
  return folder;
}

// The item's drop target, asked of the folder that holds it.
IDropTarget* dropTargetIn(IShellFolder* folder, LPCITEMIDLIST child) {
  IDropTarget* target = nullptr;
  if (FAILED(folder->GetUIObjectOf(nullptr, 1, &child, IID_IDropTarget, nullptr, reinterpret_cast<void**>(&target)))) {
    return nullptr;
  }
  return target;
}

// A folder's own drop target, the one a drop into its window reaches (Wine
// answers GetUIObjectOf for a subfolder with the drop target of the folder
// asked); another item's as its folder gives it.
IDropTarget* dropTargetOfItem(IShellFolder* parent, LPCITEMIDLIST child) {
  SFGAOF attributes = SFGAO_FOLDER;
  IShellFolder* folder = nullptr;
  if (FAILED(parent->GetAttributesOf(1, &child, &attributes)) || !(attributes & SFGAO_FOLDER) ||
      FAILED(parent->BindToObject(child, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder)))) {
    return dropTargetIn(parent, child);
  }
  IDropTarget* target = nullptr;
  if (FAILED(folder->CreateViewObject(nullptr, IID_IDropTarget, reinterpret_cast<void**>(&target)))) target = nullptr;
  folder->Release();
  return target ? target : dropTargetIn(parent, child);
}

// The identifier list of what the link file names, relative to the
// desktop, read without resolving the link (resolving may search the disk
// and ask the user); null when it cannot be read.
LPITEMIDLIST linkTargetList(IShellFolder* desktop, const char* linkPath) {
  wchar_t widePath[MAX_PATH];
  if (!linkPath[0] || !MultiByteToWideChar(CP_ACP, 0, linkPath, -1, widePath, MAX_PATH)) return nullptr;
  IShellLinkA* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&link)))) {
    return nullptr;
  }
  LPITEMIDLIST list = nullptr;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    if (SUCCEEDED(file->Load(widePath, STGM_READ))) {
      // A target in the file system is parsed anew: the list stored in the
      // link may lack what the folder needs to bind to it.
      char targetPath[MAX_PATH] = "";
      if (FAILED(link->GetPath(targetPath, sizeof targetPath, nullptr, 0)) || !targetPath[0] ||
          !(list = pidlFromPath(desktop, targetPath))) {
        link->GetIDList(&list);
      }
    }
    file->Release();
  }
  link->Release();
  return list;
}

// The drop target of the item a list relative to the desktop names: its
// parent is the list without the last identifier, which is relative to it.
IDropTarget* dropTargetOfList(IShellFolder* desktop, LPCITEMIDLIST list) {
  if (!list || !list->mkid.cb) return nullptr;
  LPCITEMIDLIST last = list;
  for (LPCITEMIDLIST next = last; next->mkid.cb;
       next = reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(next) + next->mkid.cb)) {
    last = next;
  }
  LPITEMIDLIST parentList = copyPidl(list);
  if (!parentList) return nullptr;
  size_t lastOffset = static_cast<size_t>(reinterpret_cast<const BYTE*>(last) - reinterpret_cast<const BYTE*>(list));
  reinterpret_cast<LPITEMIDLIST>(reinterpret_cast<BYTE*>(parentList) + lastOffset)->mkid.cb = 0;
  IShellFolder* parent = nullptr;
  if (!parentList->mkid.cb) {
    desktop->AddRef();
    parent = desktop;
  } else if (FAILED(desktop->BindToObject(parentList, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&parent)))) {
    parent = nullptr;
  }
  freePidl(parentList);
  if (!parent) return nullptr;
  IDropTarget* target = dropTargetOfItem(parent, last);
  parent->Release();
  return target;
}

// The drop target of what the shortcut names, or null.
IDropTarget* linkTargetDropTarget(const SendToItem& item) {
  STRRET parsing = {};
  LPCITEMIDLIST child = item.identifier;
  if (FAILED(item.folder->GetDisplayNameOf(child, SHGDN_FORPARSING, &parsing))) return nullptr;
  char path[MAX_PATH];
  displayNameText(&parsing, child, path, sizeof path);
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop))) return nullptr;
  LPITEMIDLIST list = linkTargetList(desktop, path);
  IDropTarget* target = dropTargetOfList(desktop, list);
  freePidl(list);
  desktop->Release();
  return target;
}

}  // namespace

void setSendToFolder(IShellFolder* folder) { chosenFolder = folder; }

void buildSendToMenu(HMENU submenu) {
  // Clearing comes before the menu is remembered, because clearing the remembered menu resets
  // builtMenu to null.
  clearSendToMenu(submenu);
  builtMenu = submenu;
  IShellFolder* folder = openSendToFolder();
  UINT nextCommand = kSendToFirstCommand;
  if (folder) {
    fillMenu(submenu, folder, &nextCommand);
    folder->Release();
  } else {
    addEmptyEntry(submenu);
  }
}

void clearSendToMenu(HMENU menu) {
  // Goes from the last entry to the first, so that a deletion does not shift the positions still
  // to be visited.
  for (int position = GetMenuItemCount(menu) - 1; position >= 0; --position) {
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_FTYPE | MIIM_SUBMENU;
    if (!GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info)) continue;
    // The nested records must be released while the submenu still exists: their pointers are
    // stored nowhere else.
    if (info.hSubMenu) clearSendToMenu(info.hSubMenu);
    if (info.fType & MFT_OWNERDRAW) releaseItem(reinterpret_cast<SendToItem*>(info.dwItemData));
    // Deleting a submenu's entry destroys the submenu too.
    DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
  }
  // Without a remembered menu, sendToTarget fails until the next build.
  if (menu == builtMenu) builtMenu = nullptr;
}

void measureSendToItem(MEASUREITEMSTRUCT* measure) {
  const SendToItem* item = reinterpret_cast<const SendToItem*>(measure->itemData);
  if (!item) return;
  NONCLIENTMETRICSA metrics = {};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  // A measure request comes without a device context, so the name is measured on the screen's,
  // with the menu font selected into it for the moment.
  HDC screen = GetDC(nullptr);
  HFONT font = CreateFontIndirectA(&metrics.lfMenuFont);
  HGDIOBJ previous = font ? SelectObject(screen, font) : nullptr;
  SIZE text = {};
  GetTextExtentPoint32A(screen, item->name, static_cast<int>(strlen(item->name)), &text);
  if (previous) SelectObject(screen, previous);
  if (font) DeleteObject(font);
  ReleaseDC(nullptr, screen);
  // drawSendToItem centres names with this height. It depends on the font rather than on the name,
  // so the last value measured serves all the entries.
  measuredTextHeight = text.cy;
  // A subfolder's entry leaves room for its arrow.
  int arrow = (item->attributes & SFGAO_FOLDER) ? GetSystemMetrics(SM_CXMENUCHECK) : 0;
  measure->itemWidth = static_cast<UINT>(text.cx + kTextLeft + arrow);
  // A text height of 13 gives 17, raised to the minimum of 20; a height of 18 gives 22.
  int height = text.cy + kExtraHeight;
  measure->itemHeight = static_cast<UINT>(height < kMinimumHeight ? kMinimumHeight : height);
}

void drawSendToItem(const DRAWITEMSTRUCT* draw) {
  const SendToItem* item = reinterpret_cast<const SendToItem*>(draw->itemData);
  if (!item) return;
  bool selected = (draw->itemState & ODS_SELECTED) != 0;
  COLORREF background = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
  COLORREF foreground = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  HBRUSH brush = CreateSolidBrush(background);
  const RECT& bounds = draw->rcItem;
  FillRect(draw->hDC, &bounds, brush);
  // Icon and name are centred separately: in a 20 pixel entry the icon starts 2 pixels down, and a
  // text 13 pixels high starts 3 down.
  int height = bounds.bottom - bounds.top;
  if (item->icon) {
    // The mask keeps the icon's transparent parts in the entry's colour.
    DrawIconEx(draw->hDC, bounds.left + kIconLeft, bounds.top + (height - kIconSize) / 2, item->icon, kIconSize,
               kIconSize, 0, brush, DI_NORMAL);
  }
  // The device context is the caller's, so its two colours are put back after the name is drawn.
  COLORREF oldText = SetTextColor(draw->hDC, foreground);
  COLORREF oldBackground = SetBkColor(draw->hDC, background);
  TextOutA(draw->hDC, bounds.left + kTextLeft, bounds.top + (height - measuredTextHeight) / 2, item->name,
           static_cast<int>(strlen(item->name)));
  SetTextColor(draw->hDC, oldText);
  SetBkColor(draw->hDC, oldBackground);
  DeleteObject(brush);
}

MessageCode sendToTarget(int command) {
  HMENU submenu = builtMenu && IsMenu(builtMenu) ? builtMenu : nullptr;
  MENUITEMINFOA info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_DATA | MIIM_FTYPE;
  // By command, the search goes through the nested submenus too.
  if (!submenu || !GetMenuItemInfoA(submenu, static_cast<UINT>(command), FALSE, &info) ||
      !(info.fType & MFT_OWNERDRAW) || !info.dwItemData) {
    return kFilesNotSent;
  }
  IDropTarget* target = sendToDropTarget(*reinterpret_cast<const SendToItem*>(info.dwItemData));
  if (!target) return kFilesNotSent;
  bool sent = dropSelectionOnTarget(target);
  target->Release();
  return sent ? kSuccess : kFilesNotSent;
}

IDropTarget* sendToDropTarget(const SendToItem& item) {
  IDropTarget* target = (item.attributes & SFGAO_LINK) ? linkTargetDropTarget(item) : nullptr;
  return target ? target : dropTargetIn(item.folder, item.identifier);
}

// With a positive capacity the output starts as the empty text and stays so for an unknown form or
// a failed conversion, so callers can read it without a check.
void displayNameText(STRRET* name, LPCITEMIDLIST item, char* out, int capacity) {
  if (capacity <= 0) return;
  out[0] = 0;
  switch (name->uType) {
    case STRRET_WSTR:
      if (name->pOleStr) {
        // Converted whole, then cut: the conversion fails on a buffer that
        // is too small.
        int length = WideCharToMultiByte(CP_ACP, 0, name->pOleStr, -1, nullptr, 0, nullptr, nullptr);
        char* text = length > 0 ? new (std::nothrow) char[length] : nullptr;
        if (text && WideCharToMultiByte(CP_ACP, 0, name->pOleStr, -1, text, length, nullptr, nullptr)) {
          copyBounded(out, text, capacity);
        }
        delete[] text;
        if (shellAllocator()) shellAllocator()->Free(name->pOleStr);
        // Cleared after the release, so that a second call with the same name does not free it
        // again.
        name->pOleStr = nullptr;
      }
      break;
    // The text lies inside the identifier list itself, so the item passed must be the one the name
    // was asked for.
    case STRRET_OFFSET:
      copyBounded(out, reinterpret_cast<const char*>(item) + name->uOffset, capacity);
      break;
    case STRRET_CSTR:
      copyBounded(out, name->cStr, capacity);
      break;
    default:
      break;
  }
}

LRESULT sendToMenuChar(HMENU menu, char typed) {
  int count = GetMenuItemCount(menu);
  int highlighted = -1;
  for (int position = 0; position < count; ++position) {
    if (GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_HILITE) highlighted = position;
  }
  const unsigned char* lower = platform::lowerCaseTable();
  int first = -1, matches = 0;
  for (int step = 1; step <= count; ++step) {
    // The search starts after the highlighted entry and wraps round, reaching that entry last:
    // with 4 entries and position 2 highlighted it goes 3, 0, 1, 2. With no highlight, -1 makes it
    // start at 0. Typing a letter repeatedly thus steps through the names that share it.
    int position = (highlighted + step) % count;
    const SendToItem* item = itemOf(menu, static_cast<UINT>(position));
    if (!item || lower[static_cast<unsigned char>(item->name[0])] != lower[static_cast<unsigned char>(typed)]) {
      continue;
    }
    if (first < 0) first = position;
    ++matches;
  }
  if (first < 0) return 0;
  // The low word is the entry's position, the high word tells the menu whether to choose it or
  // just highlight it.
  return MAKELRESULT(first, matches == 1 ? MNC_EXECUTE : MNC_SELECT);
}

const SendToItem* sendToItemAt(HMENU menu, int position) { return itemOf(menu, static_cast<UINT>(position)); }
