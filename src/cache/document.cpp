/*
 * Turns one index record and its URL into a document, then serves that document's title, icon,
 * path, bytes, column texts and sort order. createDocument measures the texts and allocates them
 * together with the object, and the constructor copies them in and reports success through the
 * status. Later prepareDocument builds the path, opens the cache file and installs a page title or
 * an icon. Title and icon are replaced under the store lock, with the slow file work done before
 * it is taken. File access starts at documentPath, which refuses names that would lead out of the
 * cache directory.
 */
#include "cache/document.h"

#include <string.h>

#include <new>

#include "base/item_array.h"
#include "cache/cache_index.h"
#include "cache/document_store.h"
#include "cache/store_lock.h"
#include "cache/type_table.h"
#include "extract/file_helpers.h"
#include "extract/page_title.h"
#include "extract/url.h"
#include "format/formatting.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

namespace {

// The room of a string-table text.
constexpr size_t kUnknownTitleCapacity = 260;

// Ignores letter case and accepts https too, since four letters decide. A shorter text fails at
// its NUL, so nothing behind it is read.
bool startsWithHttp(const char* url) {
  static const char kHttp[] = "http";
  for (int i = 0; i < 4; ++i) {
    char c = url[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != kHttp[i]) return false;
  }
  return true;
}

// A local file name from the index names a file inside the cache directory
// only when it is relative and does not climb out of it.
bool staysInsideFolder(const char* name) {
  // A colon is refused anywhere in the name, which covers drive letters.
  if (!*name || name[0] == '\\' || name[0] == '/' || strchr(name, ':')) return false;
  const char* segment = name;
  for (const char* c = name;; ++c) {
    if (*c == '\\' || *c == '/' || *c == 0) {
      // Only a segment of exactly two dots is refused: in "03/../x" the segment starts at 3 and
      // ends at 5, so the name fails, while "..a" passes. The last segment is tested too, because
      // the NUL ends a segment like a slash.
      if (c - segment == 2 && segment[0] == '.' && segment[1] == '.') return false;
      if (*c == 0) return true;
      segment = c + 1;
    }
  }
}

// A text inside `from` at the same place in `to`, a copy of it.
const char* samePlaceIn(const char* text, const char* from, const char* to) {
  return text ? to + (text - from) : nullptr;
}

// Gives -1, 0 or 1 without subtracting, so distant values cannot overflow; the 64-bit parameters
// hold signed sizes and unsigned times alike.
int compareNumbers(int64_t a, int64_t b) { return (a > b) - (a < b); }

}  // namespace

void* Document::operator new(size_t size, size_t textBytes, const std::nothrow_t&) noexcept {
  // A sum that wrapped round would allocate too little for the texts. Null makes the new
  // expression skip the constructor and yield null.
  if (textBytes > SIZE_MAX - size) return nullptr;
  return ::operator new(size + textBytes, std::nothrow);
}

// Frees object and texts as one block. The size of the class alone would be wrong for this block,
// so the unsized form is used.
void Document::operator delete(void* memory) noexcept { ::operator delete(memory); }

// Counterpart of the placement form of new, which the language calls if the constructor throws.
void Document::operator delete(void* memory, size_t, const std::nothrow_t&) noexcept { ::operator delete(memory); }

// The texts lie behind the object: the URL, which is the name, the local
// file name and the first title, the name of the URL's file.
Document::Document(const IndexRecord& record, const char* url, const UrlLandmarks& parts, const char* title,
                   size_t titleLength, TypeList* typeList, TypeList::Numbering numbering, UrlLandmarks* landmarks)
    : NamedItem(BorrowedText{reinterpret_cast<char*>(this + 1)}) {
  const char* fileName = record.localFileName ? record.localFileName : "";
  size_t urlLength = strlen(url);
  size_t fileNameLength = strlen(fileName);
  char* texts = mutableName();
  memcpy(texts, url, urlLength + 1);
  // The URL is already in place as the name, so such a document can still be asked for it; the
  // file name and title stay null and read as empty texts.
  if (!parts.schemeLength || !parts.host) {
    setStatus(kNoSchemeOrHost);
    return;
  }
  localFileName_ = texts + urlLength + 1;
  memcpy(localFileName_, fileName, fileNameLength + 1);
  title_ = localFileName_ + fileNameLength + 1;
  memcpy(title_, title, titleLength);
  title_[titleLength] = 0;

  // Stands until the last line, so that leaving early when the type list fails reports out of
  // memory.
  setStatus(-1);
  lastModified_ = record.lastModified;
  lastAccessed_ = record.lastAccessed;
  expires_ = record.expires;
  size_ = record.contentLength;
  TypeList::Type type;
  if (!typeList->find(record.contentType, numbering, &type)) return;
  typeName_ = type.name;
  typeNumber_ = type.number;
  // A type still waiting for its number is none of the built-in ones.
  bool builtIn = typeNumber_ >= 0 && typeNumber_ < kBuiltInTypeCount;
  if (builtIn) icon_ = mimeTypeTable().rows[typeNumber_].icon;

  uint32_t flags = item_flags::kHideable | item_flags::kTitlePending;
  // Types 0 and 1 alone go without this flag; a type still waiting for its number gets it as well.
  if (!builtIn || typeNumber_ > 1) flags |= item_flags::kNotText;
  if (!startsWithHttp(name())) flags |= item_flags::kNotWeb;
  setFlags(flags);
  if (landmarks) {
    *landmarks = parts;
    // The parts point into the caller's URL buffer, which need not outlive this call. A host 7
    // bytes into that buffer becomes the one 7 bytes into the name; the lengths carry over
    // unchanged.
    landmarks->host = samePlaceIn(parts.host, url, name());
    landmarks->file = samePlaceIn(parts.file, url, name());
  }
  setStatus(0);
}

Document* createDocument(const IndexRecord& record, const char* url, TypeList* typeList, UrlLandmarks* landmarks,
                         TypeList::Numbering numbering) {
  UrlLandmarks parts;
  locateUrlLandmarks(url, &parts);
  char unknown[kUnknownTitleCapacity];
  const char* title = parts.file;
  size_t titleLength = parts.fileLength;
  if (!title) {
    titleLength = static_cast<size_t>(platform::loadString(9, unknown, sizeof unknown));
    // A local buffer is enough, because the constructor copies the title.
    title = unknown;
  }
  size_t fileNameLength = record.localFileName ? strlen(record.localFileName) : 0;
  // Must match what the constructor writes: three texts with a NUL each. A URL of 20 characters, a
  // file name of 8 and a title of 5 need 21 + 9 + 6 = 36 bytes.
  size_t textBytes = strlen(url) + 1 + fileNameLength + 1 + titleLength + 1;
  return new (textBytes, std::nothrow) Document(record, url, parts, title, titleLength, typeList, numbering, landmarks);
}

// Decides by address, not by content: the first title starts right behind the NUL of the local
// file name. Releasing that one would free the middle of the document's own block.
bool Document::ownsTitle(const char* title) const {
  return title && (!localFileName_ || title != localFileName_ + strlen(localFileName_) + 1);
}

Document::~Document() {
  if (ownsTitle(title_)) releaseText(title_);
  releaseText(fileNameOnDisk_);
}

bool Document::setFileNameOnDisk(const char* name) { return replaceText(&fileNameOnDisk_, name); }

int32_t Document::copyTitle(char* buffer, int32_t capacity) const {
  // Held during the whole copy, since installTitle may release the old text as soon as the lock is
  // free.
  StoreLockHolder hold;
  return copyBounded(buffer, title(), capacity);
}

int32_t Document::icon() const {
  StoreLockHolder hold;
  return icon_;
}

void Document::installTitle(char* pageTitle) {
  char* old;
  {
    StoreLockHolder hold;
    old = title_;
    title_ = pageTitle;
    clearFlags(item_flags::kTitlePending);
  }
  // Released after the swap: readers under the lock now find the new title. A pointer from the
  // unlocked title() does not survive this call.
  if (ownsTitle(old)) releaseText(old);
}

void Document::installIcon(int32_t newIcon) {
  StoreLockHolder hold;
  icon_ = newIcon;
}

void prepareDocument(const DocumentStore& store, Document* document) {
  int32_t type = document->typeNumber();
  // Type 0 goes on to the page title and types from kBuiltInTypeCount up to the icon; a negative
  // number ends here as well.
  if (type != 0 && type < kBuiltInTypeCount) return;  // their icon came from the table
  char path[kDocumentPathCapacity];
  if (!documentPath(store, *document, path)) return;
  if (type >= kBuiltInTypeCount) {
    document->installIcon(smallIconOfFile(path));
    return;
  }
  // Inside the cache folder: one open and one fstat, and no read ahead of
  // the title's first block.
  int64_t size = -1;
  platform::Folder* folder = store.cacheFolder();
  int32_t nameOffset = static_cast<int32_t>(strlen(path) - strlen(document->localFileName()));
  platform::File* file =
      folder ? platform::openCacheFileIn(folder, path, nameOffset, &size) : platform::openCacheFile(path);
  if (!file) return;
  char* title = readPageTitle(file, size);
  platform::closeFile(file);
  // Without a page title the one from the URL stays, and so does TitlePending.
  if (title) document->installTitle(title);
}

bool documentPath(const DocumentStore& store, const Document& document, char* buffer) {
  buffer[0] = 0;
  const char* name = document.fileNameOnDisk();
  if (!staysInsideFolder(name)) return false;
  int32_t length = copyBounded(buffer, store.cacheDirectory(), kDocumentPathCapacity);
  // A character left at the copied length means the directory was cut, and a cut directory would
  // name another place.
  if (store.cacheDirectory()[length] != 0 || !appendBackslash(buffer, kDocumentPathCapacity)) {
    buffer[0] = 0;
    return false;
  }
  size_t used = strlen(buffer);
  size_t needed = strlen(name);
  // Keeps room for the NUL: with 250 characters used, a name of 9 fits and one of 10 is refused.
  if (used + needed >= static_cast<size_t>(kDocumentPathCapacity)) {
    buffer[0] = 0;
    return false;
  }
  memcpy(buffer + used, name, needed + 1);
  return true;
}

platform::File* openDocumentFile(const DocumentStore& store, const Document& document, const char* path,
                                 int64_t* size) {
  *size = -1;
  platform::Folder* folder = store.cacheFolder();
  if (!folder) return platform::openCacheFile(path);
  // The path ends with the name on disk, so the difference of the lengths is where the name
  // starts: 30 - 12 = 18. The path must therefore be this same document's.
  int32_t nameOffset = static_cast<int32_t>(strlen(path) - strlen(document.fileNameOnDisk()));
  return platform::openCacheFileIn(folder, path, nameOffset, size);
}

char* readDocumentText(const DocumentStore& store, const Document& document, int32_t limit, int32_t* length) {
  char path[kDocumentPathCapacity];
  if (!documentPath(store, document, path)) return nullptr;
  int64_t size;
  platform::File* file = openDocumentFile(store, document, path, &size);
  if (!file) return nullptr;
  // With an unknown size, or one whose count and NUL would not fit 32 bits, the file is closed and
  // read again by its path.
  if (size < 0 || size >= INT32_MAX) {
    platform::closeFile(file);
    return readWholeFile(path, limit, length, platform::openCacheFile);
  }
  // The size the open gave: one read of it, and one more that finds the
  // end (a file that grew meanwhile is read as it was).
  int32_t count = (limit >= 0 && limit < size) ? limit : static_cast<int32_t>(size);
  char* text = new (std::nothrow) char[static_cast<size_t>(count) + 1];
  int32_t got = 0;
  // A read may deliver less than asked for, so reading goes on until the count is reached, the
  // file ends or a read fails.
  while (text && got < count) {
    int32_t read = platform::readFile(file, text + got, count - got);
    if (read <= 0) break;
    got += read;
  }
  platform::closeFile(file);
  // A file that shrank since it was opened gives null, not a partial text. An empty file gives an
  // empty text with length 0.
  if (!text || got != count) {
    delete[] text;
    return nullptr;
  }
  text[count] = 0;
  if (length) *length = count;
  return text;
}

int32_t copyDocumentFile(const DocumentStore& store, const Document& document, const char* target) {
  char path[kDocumentPathCapacity];
  if (!documentPath(store, document, path)) return kFilesNotCopied;
  return copyFile(path, target, platform::createForWriting, platform::openCacheFile);
}

void documentColumnText(const Document& document, int32_t column, char* buffer, int32_t capacity) {
  // Without room for even a NUL the buffer is left untouched.
  if (capacity <= 0) return;
  buffer[0] = 0;
  switch (column) {
    case kColumnTitle:
      document.copyTitle(buffer, capacity);
      break;
    case kColumnType:
      copyBounded(buffer, document.typeName(), capacity);
      break;
    case kColumnUrl:
      copyBounded(buffer, document.name(), capacity);
      break;
    case kColumnFile:
      copyBounded(buffer, document.localFileName(), capacity);
      break;
    case kColumnSize:
      formatSize(document.size(), true, buffer, capacity);
      break;
    case kColumnLastAccess:
      formatDate(document.lastAccessed(), true, buffer, capacity);
      break;
    default:
      break;
  }
}

int compareDocuments(const Document& a, const Document& b, int32_t key) {
  int result = 0;
  // Widened so that the most negative key has a magnitude too (out of range).
  switch (key < 0 ? -static_cast<int64_t>(key) : key) {
    case 1: {
      // One hold covers both titles, so neither text can be released during the comparison.
      StoreLockHolder hold;
      result = compareNoCase(a.title(), b.title());
      break;
    }
    case 2:
      result = compareNoCase(a.typeName(), b.typeName());
      break;
    case 3:
      result = compareNoCase(a.name(), b.name());
      break;
    case 4:
      result = compareNoCase(a.localFileName(), b.localFileName());
      break;
    case 5:
      result = compareNumbers(a.size(), b.size());
      break;
    case 6:
      result = compareNumbers(a.lastAccessed(), b.lastAccessed());
      break;
    default:
      return 0;
  }
  // Sizes 10 and 20 compare as -1 under key 5 and as 1 under key -5, which puts the larger first;
  // equal pairs stay 0 either way.
  return key < 0 ? -result : result;
}
