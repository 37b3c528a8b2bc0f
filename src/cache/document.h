#pragma once
#include <stddef.h>
#include <stdint.h>

#include <new>

#include "base/named_item.h"
#include "cache/type_list.h"

class DocumentStore;
struct IndexRecord;
struct UrlLandmarks;

// One cached document: an entry of the cache index whose cache file exists.
// The name is the URL, with every backslash turned into a forward slash.
// Status 0 once complete, -1 out of memory, kNoSchemeOrHost when the URL has
// no scheme or no host.
//
// The preparing worker replaces the title, the icon and TitlePending of the
// documents of the domain it claimed while the UI thread may read them: those
// three are written and read under the store lock (the accessors below, and
// lockedFlags of store_lock.h); every other field is written only while the
// document is built, before any worker runs.
//
// A document and its texts (the URL, the local file name and the first
// title) are one allocation, made by createDocument: a load builds 100,000
// documents, and most titles stay the one taken from the URL.
class Document final : public NamedItem {
 public:
  static constexpr int32_t kNoSchemeOrHost = -2;

  ~Document() override;
  static void operator delete(void* memory) noexcept;

  const char* typeName() const { return typeName_; }
  // Negative only for a document of a reading whose type waits for its
  // number (see TypeList); settleIndexEntries gives it the number.
  int32_t typeNumber() const { return typeNumber_; }
  void settleTypeNumber(int32_t number) { typeNumber_ = number; }
  const char* localFileName() const { return localFileName_ ? localFileName_ : ""; }
  // The cache file's name as the cache directory's listing spells it,
  // relative to the directory: the local file name unless the listing
  // found it in another letter case.
  const char* fileNameOnDisk() const { return fileNameOnDisk_ ? fileNameOnDisk_ : localFileName(); }
  // Before any worker runs; false when there was no memory for the copy.
  bool setFileNameOnDisk(const char* name);
  int32_t size() const { return size_; }
  uint32_t lastModified() const { return lastModified_; }
  uint32_t lastAccessed() const { return lastAccessed_; }
  uint32_t expires() const { return expires_; }

  // Under the store lock: copies of what the worker may change.
  int32_t copyTitle(char* buffer, int32_t capacity) const;
  int32_t icon() const;

  // The title as it stands, without the lock: only for the thread that
  // prepares the document's domain, or before any worker runs.
  const char* title() const { return title_ ? title_ : ""; }
  // Under the store lock: a page title (taken over), which clears
  // TitlePending, and an icon found by the worker.
  void installTitle(char* pageTitle);
  void installIcon(int32_t icon);

 private:
  friend Document* createDocument(const IndexRecord& record, const char* url, TypeList* typeList,
                                  UrlLandmarks* landmarks, TypeList::Numbering numbering);
  // Room for the document and `textBytes` of texts behind it.
  static void* operator new(size_t size, size_t textBytes, const std::nothrow_t&) noexcept;
  static void operator delete(void* memory, size_t textBytes, const std::nothrow_t&) noexcept;
  Document(const IndexRecord& record, const char* url, const UrlLandmarks& parts, const char* title, size_t titleLength,
           TypeList* typeList, TypeList::Numbering numbering, UrlLandmarks* landmarks);

  char* title_ = nullptr;
  const char* typeName_ = "";
  int32_t typeNumber_ = 0;
  int32_t icon_ = 0;
  // Whether a title is a text of its own: the first title lies behind the
  // local file name, in the document's own allocation.
  bool ownsTitle(const char* title) const;

  char* localFileName_ = nullptr;
  // A text of its own, null while the file is spelt as the index spells it.
  char* fileNameOnDisk_ = nullptr;
  int32_t size_ = 0;
  uint32_t lastModified_ = 0;
  uint32_t lastAccessed_ = 0;
  uint32_t expires_ = 0;
};

// A new document from an index entry, or null when there was no memory for
// it; the caller checks its status and destroys it when that is not 0.
// `typeList` is the store's list of MIME types, which gains the entry's type
// when it is new, numbered as `numbering` says. `landmarks`, when given,
// receives the landmarks of the URL as they lie in the document's name.
Document* createDocument(const IndexRecord& record, const char* url, TypeList* typeList,
                         UrlLandmarks* landmarks = nullptr,
                         TypeList::Numbering numbering = TypeList::Numbering::AtOnce);

// Reads the page title of an HTML document, or the icon of a document whose
// type has no built-in icon. An unreadable cache file changes nothing.
void prepareDocument(const DocumentStore& store, Document* document);

// The full path of the cache file: the store's cache directory, a backslash
// and the file's name on disk (the local file name as the listing spells
// it). False, with the empty text, when the path does
// not fit the buffer (a cut path would name another file) or when the local
// file name could name a file outside the cache directory (absolute, with a
// drive, or climbing with ".."): the name comes from the index, which is
// outside input.
constexpr int32_t kDocumentPathCapacity = 260;
bool documentPath(const DocumentStore& store, const Document& document, char* buffer);

// The cache file's bytes, at most `limit` of them (-1 for no limit), with a
// NUL behind them, and their count into *length when given; null when it
// cannot be read. Released with releaseFileText.
char* readDocumentText(const DocumentStore& store, const Document& document, int32_t limit,
                       int32_t* length = nullptr);
// Opens the cache file at `path` (documentPath's) inside the store's cache
// folder when it is open: one open and one fstat, no path walked and no
// read ahead; by its path otherwise. *size receives its size, -1 when
// unknown. Null when it cannot be opened.
namespace platform {
struct File;
}
platform::File* openDocumentFile(const DocumentStore& store, const Document& document, const char* path,
                                 int64_t* size);
// The result of copyFile from the cache file to the target.
int32_t copyDocumentFile(const DocumentStore& store, const Document& document, const char* target);

// The columns of the document list.
enum DocumentColumn { kColumnTitle, kColumnType, kColumnUrl, kColumnFile, kColumnSize, kColumnLastAccess };
// The text of one column, cut to the capacity; another column gives the
// empty text.
void documentColumnText(const Document& document, int32_t column, char* buffer, int32_t capacity);

// The sort keys: 1 title, 2 type, 3 URL, 4 file, 5 size, 6 last access;
// negative keys sort in descending order; other keys compare every pair as
// equal. Negative, 0 or positive.
int compareDocuments(const Document& a, const Document& b, int32_t key);
