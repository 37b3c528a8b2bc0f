#include "cli/commands.h"
#include "cli/listing.h"

#include <string.h>

#include <new>

#include "cache/cache_loader.h"
#include "cache/document_store.h"
#include "cache/preparation.h"
#include "cli/output_fields.h"
#include "platform/platform.h"

namespace {

const char* const kFieldNames[] = {"url", "file", "type", "size", "modified", "accessed", "expires", "title"};

// Room for the numbers of a line: the size, three dates and the tabs.
constexpr size_t kNumbersRoom = 80;

// Copies a field as writeTsvField writes it; the end of the copy.
char* appendTsvField(char* out, const char* text, size_t length) {
  memcpy(out, text, length);
  for (size_t i = strcspn(text, "\t\r\n"); i < length; i += 1 + strcspn(text + i + 1, "\t\r\n")) out[i] = ' ';
  return out + length;
}

char* appendText(char* out, const char* text) {
  size_t length = strlen(text);
  memcpy(out, text, length);
  return out + length;
}

char* appendNumber(char* out, int32_t number) {
  char digits[12];
  int count = 0;
  uint32_t magnitude = number < 0 ? 0u - static_cast<uint32_t>(number) : static_cast<uint32_t>(number);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (number < 0) *out++ = '-';
  while (count) *out++ = digits[--count];
  return out;
}

// The size and the three dates, each behind a tab, and the tab before the
// title.
char* appendNumbers(char* out, const Document& document) {
  *out++ = '\t';
  out = appendNumber(out, document.size());
  const uint32_t dates[3] = {document.lastModified(), document.lastAccessed(), document.expires()};
  for (uint32_t date : dates) {
    char text[21];
    formatUtcDate(date, text);
    *out++ = '\t';
    out = appendText(out, text);
  }
  *out++ = '\t';
  return out;
}

// TSV lines gathered in a block that goes out when full: one write for many
// lines, where a write per line cost more than making the lines. One at a
// time: the block is shared.
class TsvOutput {
 public:
  explicit TsvOutput(FILE* out) : out_(out) {}
  ~TsvOutput() { flush(); }
  TsvOutput(const TsvOutput&) = delete;
  TsvOutput& operator=(const TsvOutput&) = delete;

  // Room for `size` bytes; null for a line longer than the block.
  char* room(size_t size) {
    if (size > sizeof block_ - used_) flush();
    return size <= sizeof block_ ? block_ + used_ : nullptr;
  }
  void commit(const char* end) { used_ = static_cast<size_t>(end - block_); }
  void flush() {
    if (used_) fwrite(block_, 1, used_, out_);
    used_ = 0;
  }
  FILE* file() const { return out_; }

 private:
  FILE* out_;
  static char block_[1 << 16];
  size_t used_ = 0;
};

char TsvOutput::block_[1 << 16];

void writeTsvLine(TsvOutput& output, const Document& document, const char* title) {
  const char* texts[4] = {document.name(), document.localFileName(), document.typeName(), title};
  size_t lengths[4];
  size_t needed = kNumbersRoom + 4;
  for (int i = 0; i < 4; ++i) needed += lengths[i] = strlen(texts[i]);
  char* line = output.room(needed);
  if (!line) {
    FILE* out = output.file();
    for (int i = 0; i < 3; ++i) {
      if (i) fputc('\t', out);
      writeTsvField(out, texts[i]);
    }
    char numbers[kNumbersRoom];
    fwrite(numbers, 1, static_cast<size_t>(appendNumbers(numbers, document) - numbers), out);
    writeTsvField(out, title);
    fputc('\n', out);
    return;
  }
  char* end = line;
  for (int i = 0; i < 3; ++i) {
    if (i) *end++ = '\t';
    end = appendTsvField(end, texts[i], lengths[i]);
  }
  end = appendNumbers(end, document);
  end = appendTsvField(end, title, lengths[3]);
  *end++ = '\n';
  output.commit(end);
}

void writeJsonLine(FILE* out, const Document& document, const char* title) {
  const uint32_t dates[3] = {document.lastModified(), document.lastAccessed(), document.expires()};
  fputs("{\"url\":", out);
  writeJsonString(out, document.name());
  fputs(",\"file\":", out);
  writeJsonString(out, document.localFileName());
  fputs(",\"type\":", out);
  writeJsonString(out, document.typeName());
  fprintf(out, ",\"size\":%d", static_cast<int>(document.size()));
  for (int i = 0; i < 3; ++i) {
    char date[21];
    formatUtcDate(dates[i], date);
    fprintf(out, ",\"%s\":", kFieldNames[4 + i]);
    writeJsonString(out, date);
  }
  fputs(",\"title\":", out);
  writeJsonString(out, title);
  fputs("}\n", out);
}

// Documents lie in the order they were read, the listing visits them in
// the order of their URLs: without asking for them ahead, nearly every
// document and every text block is a wait on memory. The block is asked for
// once its document has had time to arrive. (In the loop itself: the
// compiler drops calls of a function that only prefetches.)
constexpr int32_t kDocumentsAhead = 16;
constexpr int32_t kTextsAhead = 8;

}  // namespace

void writeListing(FILE* out, const RootFolder& root, ListingFormat format) {
  static char buffer[1 << 16];
  setvbuf(out, buffer, _IOFBF, sizeof buffer);
  if (format == ListingFormat::Tsv) {
    for (size_t i = 0; i < sizeof kFieldNames / sizeof kFieldNames[0]; ++i) {
      if (i) fputc('\t', out);
      fputs(kFieldNames[i], out);
    }
    fputc('\n', out);
  }
  TsvOutput tsv(out);
  for (int32_t i = 0; i < root.count(); ++i) {
    const Domain* domain = root.domain(i);
    for (int32_t j = 0; j < domain->count(); ++j) {
      if (j + kDocumentsAhead < domain->count()) __builtin_prefetch(domain->document(j + kDocumentsAhead));
      if (j + kTextsAhead < domain->count()) __builtin_prefetch(domain->document(j + kTextsAhead)->name());
      const Document& document = *domain->document(j);
      // No worker runs any more (the caller waited for it): the title is
      // read whole, without the lock.
      const char* title = document.title();
      if (format == ListingFormat::Tsv) {
        writeTsvLine(tsv, document, title);
      } else {
        writeJsonLine(out, document, title);
      }
    }
  }
}

namespace {

// The listed store and where it reads from. As in the program, the store
// lives until the process ends: taking 100,000 documents apart one by one
// costs more than writing them out, and the exit releases them at once.
// Kept here so that it stays reachable.
struct ListedCache {
  explicit ListedCache(const char* directory) : source(directory, IndexNames::WindowsOrUnix) {
    store.directorySource = &source;
  }
  FixedCacheDirectory source;
  DocumentStore store;
};
ListedCache* listedCache = nullptr;

}  // namespace

namespace {

// Prepares the domains the worker has not claimed yet, beside it: each
// domain is claimed by one thread, which reads its titles.
uint32_t prepareBesideWorker(void* user) {
  DocumentStore* store = static_cast<DocumentStore*>(user);
  platform::useOwnFileTable();
  for (int32_t i = 0; i < store->cacheRoot.count(); ++i) prepareDomain(store, store->cacheRoot.domain(i));
  return 0;
}

}  // namespace

// Loads the cache as the program does; with the preparation, waits for the
// worker, which has prepared every domain when it ends, helped by a thread
// per further processor.
MessageCode loadStore(DocumentStore* store, bool indexOnly) {
  if (indexOnly) return loadDocuments(store);
  MessageCode result = loadCache(store, nullptr);
  if (result != kSuccess) return result;
  // The folder was opened by the load, before the helpers take tables of
  // their own, so that it is open in each of them.
  constexpr int32_t kMostHelpers = 31;
  platform::Thread* helpers[kMostHelpers];
  int32_t helperCount = 0;
  int32_t wanted = platform::processorCount() - 1;
  while (helperCount < wanted && helperCount < kMostHelpers &&
         (helpers[helperCount] = platform::startThread(prepareBesideWorker, store)) != nullptr) {
    ++helperCount;
  }
  platform::waitForThread(store->workerThread);
  workerBusy(store);
  for (int32_t i = 0; i < helperCount; ++i) {
    platform::waitForThread(helpers[i]);
    platform::closeThread(helpers[i]);
  }
  // A worker that could not be started left every domain to its reader.
  for (int32_t i = 0; i < store->cacheRoot.count(); ++i) prepareDomain(store, store->cacheRoot.domain(i));
  return kSuccess;
}

DocumentStore* storeOfDirectory(const char* directory) {
  if (!listedCache) listedCache = new (std::nothrow) ListedCache(directory);
  return listedCache ? &listedCache->store : nullptr;
}

ListingFormat listingFormatOf(const Arguments& arguments) {
  return strcmp(arguments.value("format", "tsv"), "json") == 0 ? ListingFormat::Json : ListingFormat::Tsv;
}

const char* const kListingFormats[] = {"tsv", "json", nullptr};

namespace {

int runList(const Arguments& arguments, FILE* out) {
  const bool indexOnly = arguments.has("index-only");
  DocumentStore* store = storeOfDirectory(arguments.operand(0));
  if (!store) return printError(kOutOfMemory);
  if (store->status() != 0) return printError(store->status());
  MessageCode result = loadStore(store, indexOnly);
  if (result != kSuccess) return printError(result);
  writeListing(out, store->cacheRoot, listingFormatOf(arguments));
  return 0;
}

const OptionSpec kListOptions[] = {{"index-only", false, nullptr}, {"format", true, kListingFormats}};

}  // namespace

// Once per process: the store it lists is never destroyed.
const CliCommand kListCommand = {"list",
                                 kListOptions,
                                 2,
                                 1,
                                 1,
                                 "list [--index-only] [--format tsv|json] DIR",
                                 "  list     prints the documents of the cache as the program shows them, "
                                 "by host and URL:\n"
                                 "           url, file, type, size, modified, accessed, expires, title "
                                 "(tab-separated\n"
                                 "           with a header line, or one JSON object per line; dates as UTC\n"
                                 "           YYYY-MM-DDTHH:MM:SSZ, empty when unknown). The titles are read "
                                 "from the\n"
                                 "           pages; --index-only keeps the titles taken from the URLs.\n",
                                 runList};
