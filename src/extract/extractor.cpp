#include "extract/extractor.h"

#include <string.h>

#include <initializer_list>
#include <new>

#include "base/grown_array.h"
#include "base/shared_prefix_search.h"
#include "cache/document.h"
#include "cache/document_names.h"
#include "cache/document_store.h"
#include "extract/extraction_job.h"
#include "extract/file_helpers.h"
#include "extract/saved_file.h"
#include "extract/taken_names.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

namespace {

constexpr uint32_t kMissingPageData = 3;
constexpr const char* kMissingPageName = "missing.htm";
// Where a file is written before it takes its name.
constexpr const char* kTemporaryName = "~zvs.tmp";
// How often a temporary name found taken at creation gives way to another.
constexpr int32_t kTemporaryNameTries = 100;

// The heap of unprocessed items: the smallest URL on top.
bool comesBefore(const SaveItem* a, const SaveItem* b) { return platform::compareTextNoCase(a->name(), b->name()) < 0; }

// Moves larger parents down and writes the item once, into the gap that is left. With [b, d, c]
// and a new a, the gap starts at 3, d moves there from 1, b moves from 0 to 1, and a lands on top.
// The array grows before the count changes, so a failed push leaves the heap as it was.
bool pushQueue(Extractor* extractor, SaveItem* item) {
  if (!growArray(&extractor->queue, extractor->queueCount, &extractor->queueCapacity, extractor->queueCount + 1)) {
    return false;
  }
  int32_t at = extractor->queueCount++;
  SaveItem** heap = extractor->queue;
  while (at > 0) {
    int32_t parent = (at - 1) / 2;
    if (!comesBefore(item, heap[parent])) break;
    heap[at] = heap[parent];
    at = parent;
  }
  heap[at] = item;
  return true;
}

// Takes the top, then lets the gap sink along the smaller children until the former last entry
// fits. From [a, b, c, d] the entry d is lifted out, b moves up to 0, the gap at 1 has no child
// below the count of 3, and d goes there: [b, d, c]. Null when the queue is empty.
SaveItem* popQueue(Extractor* extractor) {
  if (extractor->queueCount == 0) return nullptr;
  SaveItem** heap = extractor->queue;
  SaveItem* top = heap[0];
  SaveItem* last = heap[--extractor->queueCount];
  int32_t count = extractor->queueCount;
  int32_t at = 0;
  for (;;) {
    int32_t child = 2 * at + 1;
    if (child >= count) break;
    // The last parent may have a left child only, so the right one is compared only when it
    // exists.
    if (child + 1 < count && comesBefore(heap[child + 1], heap[child])) ++child;
    if (!comesBefore(heap[child], last)) break;
    heap[at] = heap[child];
    at = child;
  }
  // When the popped entry was the only one, nothing is left to put back.
  if (count) heap[at] = last;
  return top;
}

// A name of the folder that can only name an entry of the folder itself:
// no separator, no drive, not "." or "..", nothing the system would change.
bool isBareFileName(const char* name) {
  // A name made of dots alone is refused at any length, since strspn then covers all of it.
  // Wildcards pass, which createExtractor needs to build its listing pattern "*.*" through
  // pathInFolder.
  size_t length = strlen(name);
  if (length == 0 || strpbrk(name, "/\\:") || strspn(name, ".") == length) return false;
  return name[length - 1] != '.' && name[length - 1] != ' ';
}

TakenNames::Entry* targetEntry(const Extractor& extractor, const char* name) {
  return extractor.targetNames->find(name);
}

// Adds the name to the target names, claimed. False when memory ran out.
bool claimNewName(Extractor* extractor, const char* name) { return extractor->targetNames->claim(name) != nullptr; }

// A variant of `name` that no entry has, claimed and copied into `out`
// (kLocalNameCapacity bytes).
bool claimUniqueName(Extractor* extractor, const char* name, char* out) {
  bool shortForm = (extractor->options & save_options::kShortFileNames) != 0;
  extractor->targetNames->uniqueName(name, shortForm, out, extractor->longestName + 1);
  return claimNewName(extractor, out);
}

// Whether the folder's file of that name holds exactly the missing page.
bool holdsMissingPage(const Extractor& extractor, const uint8_t* page, uint32_t pageLength) {
  char path[kSavePathCapacity];
  if (!pathInFolder(extractor, kMissingPageName, path)) return false;
  int32_t length = 0;
  char* existing = readWholeFile(path, -1, &length);
  // The lengths are compared first, so memcmp never reads past the shorter buffer. A file that
  // cannot be read counts as different.
  bool same = existing && static_cast<uint32_t>(length) == pageLength && memcmp(existing, page, pageLength) == 0;
  releaseFileText(existing);
  return same;
}

// The missing page's bytes without the NUL that ends the resource.
uint8_t* loadMissingPage(uint32_t* length) {
  // The caller frees the bytes with delete[]. Both the comparison with an existing file and the
  // final writing take the page from here, so a page written by an earlier job compares equal in a
  // later one.
  uint8_t* page = platform::loadRawData(kMissingPageData, length);
  if (page && *length && page[*length - 1] == 0) --*length;
  return page;
}

bool reserveMissingPageName(Extractor* extractor) {
  if (!targetEntry(*extractor, kMissingPageName)) {
    copyBounded(extractor->missingName, kMissingPageName, kLocalNameCapacity);
    return claimNewName(extractor, kMissingPageName);
  }
  uint32_t length = 0;
  uint8_t* page = loadMissingPage(&length);
  bool reuse = page && holdsMissingPage(*extractor, page, length);
  delete[] page;
  if (!reuse) return claimUniqueName(extractor, kMissingPageName, extractor->missingName);
  TakenNames::Entry* entry = targetEntry(*extractor, kMissingPageName);
  copyBounded(extractor->missingName, entry->name, kLocalNameCapacity);
  entry->flags |= item_flags::kClaimed;
  extractor->missingPageReplaces = true;
  return true;
}

// Unlike the missing page, an existing file of this name is never shared, because every saved
// document would overwrite it and then move it away.
bool reserveTemporaryName(Extractor* extractor) {
  if (targetEntry(*extractor, kTemporaryName))
    return claimUniqueName(extractor, kTemporaryName, extractor->temporaryName);
  copyBounded(extractor->temporaryName, kTemporaryName, kLocalNameCapacity);
  return claimNewName(extractor, kTemporaryName);
}

// A name the user typed wins over the names the job reserved for itself:
// those move to other names, so that the user's file is not overwritten by
// the missing page at the end.
bool yieldReservedName(Extractor* extractor, const char* name) {
  for (char* reserved : {extractor->missingName, extractor->temporaryName}) {
    if (compareNoCase(reserved, name) != 0) continue;
    char moved[kLocalNameCapacity];
    if (!claimUniqueName(extractor, reserved, moved)) return false;
    copyBounded(reserved, moved, kLocalNameCapacity);
    if (reserved == extractor->missingName) extractor->missingPageReplaces = false;
  }
  return true;
}

uint32_t duplicateChoice(Extractor* extractor, const TakenNames::Entry& entry, const char* name) {
  if (entry.flags & item_flags::kClaimed) return duplicate_answer::kAutoRename;
  if (!(extractor->duplicateAnswer & duplicate_answer::kForAll)) {
    extractor->duplicateAnswer = extractor->host->askDuplicate(name, extractor->duplicateAnswer);
  }
  return extractor->duplicateAnswer & duplicate_answer::kChoiceMask;
}

// Returns false in every case so that callers can chain it after ||. The item is gone afterwards
// and must not be touched.
bool failAdding(Extractor* extractor, SaveItem* item) {
  delete item;
  extractor->failed = true;
  return false;
}

// The item's file replaces the entry, under the entry's spelling (for an
// entry found by its short name, its long name): the links to it then name
// the file as the folder spells it. A file of this job is never replaced:
// its name was taken from the job's own names.
bool takeEntry(Extractor* extractor, TakenNames::Entry* entry, SaveItem* item) {
  if (!(entry->flags & item_flags::kClaimed)) item->addFlags(SaveItem::kReplacesFile);
  entry->flags |= item_flags::kClaimed;
  return item->setLocalName(entry->name) || failAdding(extractor, item);
}

// A name longer than the folder takes is cut, as counter names are: as it
// stood it could not be written at all.
bool fitLocalName(Extractor* extractor, SaveItem* item) {
  if (strlen(item->localName()) <= static_cast<size_t>(extractor->longestName)) return true;
  char cut[kLocalNameCapacity];
  copyBounded(cut, item->localName(), kLocalNameCapacity);
  cutFileName(cut, extractor->longestName);
  return item->setLocalName(cut);
}

// Claims the item's name, or another one for it; false when the item is
// not to be added (skipped, or memory ran out: then the extractor failed).
bool claimItemName(Extractor* extractor, SaveItem* item) {
  if (!fitLocalName(extractor, item)) return failAdding(extractor, item);
  TakenNames::Entry* entry = targetEntry(*extractor, item->localName());
  if (!entry) return claimNewName(extractor, item->localName()) || failAdding(extractor, item);
  if (item->hasFlags(SaveItem::kNamedByUser)) {
    if ((entry->flags & item_flags::kClaimed) && !yieldReservedName(extractor, item->localName())) {
      return failAdding(extractor, item);
    }
    // The user was asked about replacing the file when the name was typed.
    item->addFlags(SaveItem::kReplacesFile);
    return takeEntry(extractor, entry, item);
  }
  switch (duplicateChoice(extractor, *entry, item->localName())) {
    case duplicate_answer::kOverwrite:
      return takeEntry(extractor, entry, item);
    case duplicate_answer::kSkip:
      delete item;
      return false;
    default: {
      char renamed[kLocalNameCapacity];
      if (!claimUniqueName(extractor, item->localName(), renamed) || !item->setLocalName(renamed)) {
        return failAdding(extractor, item);
      }
      item->addFlags(SaveItem::kCounterAdded);
      return true;
    }
  }
}

// Opens a new temporary file in the folder. A name that an entry has by
// now (another program's file, or a link planted there meanwhile) gives way
// to a new temporary name, never to the entry.
bool openTemporary(Extractor* extractor, SavedFile* out) {
  for (int32_t tries = 0; tries < kTemporaryNameTries; ++tries) {
    char temporary[kSavePathCapacity];
    bool taken = false;
    if (!pathInFolder(*extractor, extractor->temporaryName, temporary)) return false;
    if (out->open(temporary, &taken)) return true;
    if (!taken || !claimUniqueName(extractor, kTemporaryName, extractor->temporaryName)) return false;
  }
  return false;
}

// On a system with short names, the name the new file got is taken too.
void noteShortName(Extractor* extractor, const char* localName, const char* path) {
  char shortName[16];
  if (platform::shortNameOfFile(path, shortName, sizeof shortName) <= 0 || targetEntry(*extractor, shortName)) return;
  extractor->targetNames->addOtherName(localName, shortName);
}

bool commitFile(Extractor* extractor, SavedFile* out, const char* localName, bool replace) {
  char path[kSavePathCapacity];
  if (!pathInFolder(*extractor, localName, path) || !out->commit(path, replace)) return false;
  noteShortName(extractor, localName, path);
  return true;
}

// A file written in one go, with no cancel heard before its end (a copy,
// the missing page), is made under its own name when it replaces nothing:
// a failure removes it, and no move is needed, nor the looks around one.
// One that replaces a file goes by a temporary name, so that the file it
// replaces stays whole until the new one is.
bool openFileInOneGo(Extractor* extractor, SavedFile* out, const char* localName, bool replace) {
  if (replace) return openTemporary(extractor, out);
  char path[kSavePathCapacity];
  return pathInFolder(*extractor, localName, path) && out->create(path);
}

bool closeFileInOneGo(Extractor* extractor, SavedFile* out, const char* localName, bool replace) {
  if (replace) return commitFile(extractor, out, localName, replace);
  char path[kSavePathCapacity];
  if (!pathInFolder(*extractor, localName, path) || !out->finish()) return false;
  noteShortName(extractor, localName, path);
  return true;
}

// One block of a copy: inside the system where it copies between the two
// files, else through the program. The bytes copied, 0 at the end, -1 on a
// failure. An end that the system finds before the size the file had is
// looked for again by reading: some file systems copy nothing of a file
// that they do not copy, without saying so.
int64_t copyBlock(platform::File* in, SavedFile* out, int64_t wanted, bool* inSystem) {
  constexpr int64_t kBlock = 8192;
  if (*inSystem) {
    int64_t copied = out->copyFrom(in, wanted > 0 && wanted < 64 * kBlock ? wanted : 64 * kBlock);
    if (copied != platform::kNoCopyInSystem && (copied != 0 || wanted < 0)) return copied;
    *inSystem = false;
  }
  char block[kBlock];
  int32_t got = platform::readFile(in, block, static_cast<int32_t>(wanted > 0 && wanted < kBlock ? wanted : kBlock));
  if (got > 0) out->write(block, static_cast<size_t>(got));
  return out->failed() ? -1 : got;
}

// Every name of the job is spelt as the folder has it (the entries keep the
// listing's spelling, and the items take it): the paths are written as they
// stand. The messages are pumped after each block; their answer is not
// looked at, so that a copy is never cut short. The file is copied as
// large as it was when it opened (as a page is read), which spares the
// read that would only find its end.
MessageCode copyOtherDocument(Extractor* extractor, SaveItem* item) {
  char cachePath[kDocumentPathCapacity];
  if (!documentPath(extractor->store, *item->document(), cachePath)) return kFilesNotCopied;
  int64_t left;
  platform::File* in = openDocumentFile(extractor->store, *item->document(), cachePath, &left);
  if (!in) return kFilesNotCopied;
  bool replace = item->hasFlags(SaveItem::kReplacesFile);
  SavedFile out;
  bool copied = openFileInOneGo(extractor, &out, item->localName(), replace);
  bool inSystem = true;
  while (copied && left != 0) {
    int64_t got = copyBlock(in, &out, left, &inSystem);
    if (got <= 0) {
      copied = got == 0;
      break;
    }
    if (left > 0) left -= got;
    pumpMessages();
  }
  platform::closeFile(in);
  if (copied) {
    copied = closeFileInOneGo(extractor, &out, item->localName(), replace);
  } else {
    out.discard();
  }
  return copied ? kSuccess : kFilesNotCopied;
}

MessageCode savePage(Extractor* extractor, SaveItem* item) {
  char cachePath[kDocumentPathCapacity];
  if (!documentPath(extractor->store, *item->document(), cachePath)) return kFilesNotCopied;
  int32_t length = 0;
  char* text = readDocumentText(extractor->store, *item->document(), -1, &length);
  // A cache file that is not there is not an out-of-memory case.
  if (!text) return isFile(cachePath) ? kOutOfMemory : kFilesNotCopied;
  SavedFile out;
  MessageCode code = kFilesNotCopied;
  if (openTemporary(extractor, &out)) {
    code = rewritePage(extractor, item, text, length, &out);
    if (code != kSuccess || extractor->cancelled) {
      out.discard();
    } else if (!commitFile(extractor, &out, item->localName(), item->hasFlags(SaveItem::kReplacesFile))) {
      code = kFilesNotCopied;
    }
  }
  releaseFileText(text);
  return code;
}

// A browser opening a saved file from disk knows its type only by its
// extension: a page saved as search.cgi shows as plain text. Such a page
// gets the extension of pages behind its own name (in the short form in
// place of its own), and the links to it name it so.
void givePageExtension(char* name, bool shortForm) {
  const char* dot = strrchr(name, '.');
  if (dot) {
    for (const char* extension : {".htm", ".html", ".shtml", ".shtm"}) {
      if (compareNoCase(dot, extension) == 0) return;
    }
  }
  char named[kSuggestedNameCapacity + 8];
  copyBounded(named, name, kSuggestedNameCapacity);
  if (shortForm && dot) named[dot - name] = 0;
  size_t length = strlen(named);
  memcpy(named + length, shortForm ? ".HTM" : ".htm", 5);
  cutFileName(named, kSuggestedNameCapacity - 1);
  copyBounded(name, named, kSuggestedNameCapacity);
}

}  // namespace

uint32_t ExtractionHost::askDuplicate(const char*, uint32_t answer) { return answer; }
bool ExtractionHost::cancelled() { return false; }
void ExtractionHost::showItem(const char*, const char*) {}
void ExtractionHost::showProgress(int32_t, int32_t) {}
void ExtractionHost::fileSaved(const char*, const char*) {}
void ExtractionHost::willName(Document*) {}

SaveItem::SaveItem(Document* document, bool shortForm) : NamedItem(document->name()), document_(document) {
  if (status() != 0) return;
  char name[kSuggestedNameCapacity];
  suggestFileName(*document, name, shortForm);
  if (document->typeNumber() == 0) givePageExtension(name, shortForm);
  if (parseUrl(&url_, document->name()) != kSuccess || !setLocalName(name)) setStatus(kOutOfMemory);
}

SaveItem::~SaveItem() { releaseText(localName_); }

// The name is cut to the buffer and then made safe, so localName() can differ from what was
// passed. That is why claimItemName looks up the item's own name.
bool SaveItem::setLocalName(const char* name) {
  char safe[kLocalNameCapacity];
  copyBounded(safe, name, sizeof safe);
  makeFileNameSafe(safe, sizeof safe);
  return replaceText(&localName_, safe);
}

Extractor::Extractor(const DocumentStore& documentStore, uint32_t jobOptions, ExtractionHost* jobHost)
    : store(documentStore),
      host(jobHost),
      options(jobOptions),
      duplicateAnswer(duplicate_answer::kAutoRename),
      items(nullptr, 10, 10, {true, true, false}) {
  folder[0] = missingName[0] = temporaryName[0] = 0;
}

// The queue only borrows its items, so just its array is freed; the items themselves belong to the
// item array.
Extractor::~Extractor() {
  delete[] queue;
  delete targetNames;
}

// The folder is the system's own path; the name, the program's text, is
// spelt as the file system spells names (UTF-8 on POSIX), which is also the
// name a browser looks for when a saved page links to it.
bool pathInFolder(const Extractor& extractor, const char* name, char* path) {
  path[0] = 0;
  if (!isBareFileName(name)) return false;
  size_t folderLength = strlen(extractor.folder);
  if (folderLength >= static_cast<size_t>(kSavePathCapacity)) return false;
  int32_t room = kSavePathCapacity - static_cast<int32_t>(folderLength);
  if (platform::fileNameOfText(name, path + folderLength, room) >= room) {
    path[0] = 0;
    return false;
  }
  memcpy(path, extractor.folder, folderLength);
  return true;
}

Extractor* createExtractor(const DocumentStore& store, const char* folder, uint32_t options, ExtractionHost* host,
                           MessageCode* result) {
  static ExtractionHost quietHost;
  *result = kOutOfMemory;
  Extractor* extractor = new (std::nothrow) Extractor(store, options, host ? host : &quietHost);
  if (!extractor) return nullptr;
  if (extractor->items.status() != 0) {
    delete extractor;
    return nullptr;
  }
  int32_t length = copyBounded(extractor->folder, folder, kSavePathCapacity - 1);
  if (static_cast<size_t>(length) != strlen(folder ? folder : "")) {
    *result = kFilesNotCopied;
    delete extractor;
    return nullptr;
  }
  if (length == 0) {
    copyBounded(extractor->folder, ".", kSavePathCapacity);
    length = 1;
  }
  char last = extractor->folder[length - 1];
  if (last != '\\' && last != '/') appendBackslash(extractor->folder, kSavePathCapacity);
  char pattern[kSavePathCapacity];
  bool unlisted = false;
  if (!pathInFolder(*extractor, "*.*", pattern) ||
      !(extractor->targetNames = TakenNames::ofFolder(pattern, &unlisted))) {
    *result = unlisted || !isFolder(folder) ? kFilesNotCopied : kOutOfMemory;
    delete extractor;
    return nullptr;
  }
  // A path in the folder is the folder and the name.
  int32_t longest = platform::longestFileName(extractor->folder);
  int32_t room = kSavePathCapacity - 1 - length - 1;
  if (longest > room) longest = room;
  if (longest < extractor->longestName) extractor->longestName = longest > 12 ? longest : 12;
  if (!reserveMissingPageName(extractor) || !reserveTemporaryName(extractor)) {
    delete extractor;
    return nullptr;
  }
  *result = kSuccess;
  return extractor;
}

void destroyExtractor(Extractor* extractor) { delete extractor; }

int32_t addDocument(Extractor* extractor, Document* document) {
  extractor->host->willName(document);
  SaveItem* item = new (std::nothrow) SaveItem(document, (extractor->options & save_options::kShortFileNames) != 0);
  if (!item || item->status() != 0) {
    delete item;
    extractor->failed = true;
    return -1;
  }
  return addItem(extractor, item);
}

int32_t addItem(Extractor* extractor, SaveItem* item) {
  if (!item) return -1;
  if (!claimItemName(extractor, item)) return -1;
  int32_t index = addPastSharedPrefix(&extractor->items, item);
  if (index < 0) {
    failAdding(extractor, item);
    return -1;
  }
  if (!pushQueue(extractor, item)) {
    // The item stays in the list, processed in name only: it will not be
    // saved, and the failed extractor ends the job.
    item->addFlags(SaveItem::kProcessed);
    extractor->failed = true;
    return -1;
  }
  return index;
}

MessageCode processItem(Extractor* extractor, SaveItem* item) {
  item->addFlags(SaveItem::kProcessed);
  char path[kSavePathCapacity];
  if (!pathInFolder(*extractor, item->localName(), path)) return kFilesNotCopied;
  MessageCode code = item->document()->typeNumber() != 0 ? copyOtherDocument(extractor, item)
                                                         : savePage(extractor, item);
  if (code == kSuccess && !extractor->cancelled) extractor->host->fileSaved(item->name(), item->localName());
  return code;
}

MessageCode runExtraction(Extractor* extractor) {
  ExtractionHost* host = extractor->host;
  int32_t done = 0;
  MessageCode code = kSuccess;
  host->showProgress(0, extractor->items.count());
  // The count is read anew in each round, since saving a page can add to the queue. Additions come
  // out in URL order among the items still waiting, not after them.
  while (code == kSuccess && !extractor->failed && extractor->queueCount > 0) {
    // Pumping before the test lets a cancel that is already waiting take effect before another
    // document is begun.
    if (!pumpMessages()) extractor->cancelled = true;
    if (extractor->cancelled || host->cancelled()) break;
    SaveItem* item = popQueue(extractor);
    host->showItem(item->name(), item->localName());
    code = processItem(extractor, item);
    ++done;
    host->showProgress(done, extractor->items.count());
  }
  // Adding an item reports its failure through the flag only, so it gets a code here; otherwise an
  // incomplete job would return success.
  if (code == kSuccess && extractor->failed) code = kFilesNotCopied;
  // The missing page comes last because any page rewritten before may be the first to need it. A
  // cancelled job skips it and still returns success.
  if (code == kSuccess && !extractor->cancelled && !host->cancelled()) code = writeMissingPage(extractor);
  return code;
}

MessageCode writeMissingPage(Extractor* extractor) {
  if (!extractor->missingPageUsed) return kSuccess;
  uint32_t length = 0;
  uint8_t* page = loadMissingPage(&length);
  MessageCode code = kFilesNotCopied;
  SavedFile out;
  bool replace = extractor->missingPageReplaces;
  if (page && openFileInOneGo(extractor, &out, extractor->missingName, replace)) {
    out.write(reinterpret_cast<const char*>(page), length);
    if (closeFileInOneGo(extractor, &out, extractor->missingName, replace)) code = kSuccess;
  }
  delete[] page;
  if (code == kSuccess) extractor->host->fileSaved(nullptr, extractor->missingName);
  return code;
}

int32_t extractorItemCount(const Extractor& extractor) { return extractor.items.count(); }

bool extractorFailed(const Extractor& extractor) { return extractor.failed; }

const SaveItem* extractorItem(const Extractor& extractor, int32_t index) {
  // The downcast holds because addItem puts nothing but SaveItem objects into the array. Indexes
  // follow the order of the URLs, not that of adding.
  return static_cast<const SaveItem*>(extractor.items.at(index));
}
