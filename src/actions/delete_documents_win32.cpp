#include "actions/delete_documents_win32.h"

#include <windows.h>
#include <shellapi.h>

#include <string.h>

#include "actions/global_buffer.h"
#include "app/modal_calls_win32.h"
#include "base/item_array.h"
#include "cache/document_store.h"
#include "cache/store_lock.h"
#include "extract/file_helpers.h"
#include "format/string_helpers.h"
#include "toolkit/frame_services_win32.h"
#include "views/document_list_win32.h"
#include "views/domain_tree_win32.h"
#include "views/viewed_store.h"

namespace {

// A file's identity on its volume: the same file whatever name reaches it
// (letter case, a trailing dot, a short name).
struct FileIdentity {
  bool known = false;
  DWORD volume = 0;
  DWORD indexHigh = 0;
  DWORD indexLow = 0;
  bool operator==(const FileIdentity& other) const {
    return known && other.known && volume == other.volume && indexHigh == other.indexHigh && indexLow == other.indexLow;
  }
};

FileIdentity identityOf(const char* path) {
  FileIdentity identity;
  HANDLE file =
      CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return identity;
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileInformationByHandle(file, &information)) {
    identity.known = true;
    identity.volume = information.dwVolumeSerialNumber;
    identity.indexHigh = information.nFileIndexHigh;
    identity.indexLow = information.nFileIndexLow;
  }
  CloseHandle(file);
  return identity;
}

// What one Delete hands to the shell: the documents whose paths were
// listed, and the list itself (NUL after each path, a double NUL at the end).
struct Deletion {
  const DocumentStore* store;
  FileIdentity index;
  ItemArray passed{nullptr, 10, 10, {false, false, false}};
  GlobalBuffer paths;
  bool full = false;
};

// A damaged or crafted index may give a document the index's own file: it
// is never listed, so the index is never deleted.
void listDocument(Document* document, void* argument) {
  Deletion* deletion = static_cast<Deletion*>(argument);
  if (deletion->full || (lockedFlags(*document) & item_flags::kDeleted)) return;
  char path[kDocumentPathCapacity];
  if (!documentPath(*deletion->store, *document, path)) return;
  if (deletion->index.known && identityOf(path) == deletion->index) return;
  // Out of memory: what was listed before is still deleted.
  if (deletion->passed.add(document) < 0) {
    deletion->full = true;
  } else if (!appendText(&deletion->paths, path)) {
    deletion->passed.detachAt(deletion->passed.count() - 1);
    deletion->full = true;
  }
}

void markGoneFiles(const Deletion& deletion) {
  for (NamedItem* item : deletion.passed) {
    Document* document = static_cast<Document*>(item);
    char path[kDocumentPathCapacity];
    if (documentPath(*deletion.store, *document, path) && !isFile(path)) {
      changeFlagsLocked(document, item_flags::kDeleted, 0);
    }
  }
}

}  // namespace

void deleteDocuments(Domain* domain) {
  const DocumentStore* store = viewedStore();
  if (!store) return;
  Deletion deletion;
  deletion.store = store;
  if (!setSeparator(&deletion.paths, "")) return;
  char indexPath[MAX_PATH];
  copyBounded(indexPath, store->cacheDirectory(), sizeof indexPath);
  if (appendBackslash(indexPath, sizeof indexPath) && strlen(indexPath) + sizeof "FAT.DB" <= sizeof indexPath) {
    strcat(indexPath, "FAT.DB");
    deletion.index = identityOf(indexPath);
  }
  if (domain) {
    for (NamedItem* document : *domain) listDocument(static_cast<Document*>(document), &deletion);
  } else {
    forEachSelectedDocument(listDocument, &deletion);
  }
  if (deletion.passed.count() > 0) {
    SHFILEOPSTRUCTA operation = {};
    operation.hwnd = frameServices().frameWindow();
    operation.wFunc = FO_DELETE;
    operation.pFrom = deletion.paths.data;
    operation.fFlags = GetKeyState(VK_SHIFT) < 0 ? 0 : FOF_ALLOWUNDO;
    modalCalls().fileOperation(&operation);
    markGoneFiles(deletion);
  }
  refreshViews(kRefreshCacheRoot | kRefreshSearchResults | kRefreshList);
  freeBuffer(&deletion.paths);
  setSeparator(&deletion.paths, nullptr);
}
