#include "cli/commands.h"
#include "cli/failure_reasons.h"
#include "cli/listing.h"

#include <string.h>

#include <new>

#include "base/byte_buffer.h"
#include "cache/cache_loader.h"
#include "cache/document.h"
#include "cache/document_store.h"
#include "cache/preparation.h"
#include "cli/document_filter.h"
#include "cli/file_digest.h"
#include "cli/index_codings.h"
#include "cli/ordered_batches.h"
#include "cli/output_encoding.h"
#include "cli/output_fields.h"
#include "platform/platform.h"

namespace {

const char* const kFieldNames[] = {"url", "file", "type", "size", "modified", "accessed", "expires", "title"};

// Room for the numbers of a line: the size, three dates and the tabs.
constexpr size_t kNumbersRoom = 80;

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

// The size and the three dates, each behind a separator, and the
// separator before the title.
char* appendNumbers(char* out, const Document& document, char separator) {
  *out++ = separator;
  out = appendNumber(out, document.size());
  const uint32_t dates[3] = {document.lastModified(), document.lastAccessed(), document.expires()};
  for (uint32_t date : dates) {
    char text[21];
    formatUtcDate(date, text);
    *out++ = separator;
    out = appendText(out, text);
  }
  *out++ = separator;
  return out;
}

// TSV lines gathered in a block that goes out when full: one write for many
// lines, where a write per line cost more than making the lines. With a
// sink the block goes there instead of to the file: lines made on another
// thread, written later in their order.
class TsvOutput {
 public:
  TsvOutput(FILE* out, char* block, size_t capacity, ByteBuffer* sink = nullptr)
      : out_(out), block_(block), capacity_(capacity), sink_(sink) {}
  ~TsvOutput() { flush(); }
  TsvOutput(const TsvOutput&) = delete;
  TsvOutput& operator=(const TsvOutput&) = delete;

  // Room for `size` bytes; null for a line longer than the block.
  char* room(size_t size) {
    if (size > capacity_ - used_) flush();
    return size <= capacity_ ? block_ + used_ : nullptr;
  }
  void commit(const char* end) { used_ = static_cast<size_t>(end - block_); }
  void flush() {
    if (used_ && sink_) {
      sink_->append(block_, static_cast<int32_t>(used_));
    } else if (used_) {
      fwrite(block_, 1, used_, out_);
    }
    used_ = 0;
  }
  FILE* file() const { return out_; }

 private:
  FILE* out_;
  char* block_;
  size_t capacity_;
  ByteBuffer* sink_;
  size_t used_ = 0;
};

constexpr size_t kTsvBlockSize = 1 << 16;
char tsvBlock[kTsvBlockSize];

// What a line says of a document's file: its name on disk and its path as
// found. The load keeps the name each file was found by in the folder's
// listing (a document exists only for a listed file), so the folder is not
// listed again for it.
struct FileFields {
  const char* name;
  FieldKind kind;
  const char* path;  // empty when the path does not fit
  char pathBuffer[1100];
};

// The path as `find DIR` prints it: the directory as given, a separator and
// the name on disk. False when it does not fit.
bool pathOnDisk(const char* directory, const char* name, char* path, size_t capacity) {
  size_t length = strlen(directory);
  bool separated = length && (directory[length - 1] == '/' || directory[length - 1] == '\\');
  const char separator = nativeSeparator();
  const char between[2] = {separated ? '\0' : separator, '\0'};
  int written = snprintf(path, capacity, "%s%s%s", directory, between, name);
  if (written < 0 || static_cast<size_t>(written) >= capacity) return false;
  for (char* c = path + length; *c; ++c) {
    if (*c == '/' || *c == '\\') *c = separator;
  }
  return true;
}

void findFile(const Document& document, const char* directory, bool withPath, FileFields* file) {
  file->name = document.fileNameOnDisk();
  file->kind = FieldKind::Native;
  file->path = "";
  if (withPath && directory && pathOnDisk(directory, file->name, file->pathBuffer, sizeof file->pathBuffer)) {
    file->path = file->pathBuffer;
  }
}

// A line of TSV or CSV.
// The digest, when asked for, is the last field. False, with nothing
// written, for a line longer than the block of an output without a file.
bool writeDelimitedLine(TsvOutput& output, const Document& document, const char* title, const FileFields& file,
                        bool withPath, const char* digest, FieldSyntax syntax) {
  const char* texts[6] = {document.name(), file.name, document.typeName(), title, file.path, digest};
  FieldKind kinds[6] = {FieldKind::Url,  file.kind,         FieldKind::Text,
                        FieldKind::Text, FieldKind::Native, FieldKind::Text};
  int textCount = 4;
  if (withPath) textCount++;
  if (digest) {
    texts[textCount] = digest;
    kinds[textCount] = FieldKind::Text;
    textCount++;
  }
  const char separator = syntax == FieldSyntax::Tsv ? '\t' : ',';
  const char* lineEnd = syntax == FieldSyntax::Tsv ? "\n" : csvLineEnd();
  size_t lengths[6];
  size_t needed = kNumbersRoom + 4 + 2;
  for (int i = 0; i < textCount; ++i) needed += (lengths[i] = strlen(texts[i])) * kFieldGrowth + 3;
  char* line = output.room(needed);
  if (!line) {
    FILE* out = output.file();
    if (!out) return false;
    auto writeField = [&](int i) {
      if (syntax == FieldSyntax::Tsv) {
        writeTsvField(out, texts[i], kinds[i]);
      } else {
        writeCsvField(out, texts[i], kinds[i]);
      }
    };
    for (int i = 0; i < 3; ++i) {
      if (i) fputc(separator, out);
      writeField(i);
    }
    char numbers[kNumbersRoom];
    fwrite(numbers, 1, static_cast<size_t>(appendNumbers(numbers, document, separator) - numbers), out);
    for (int i = 3; i < textCount; ++i) {
      if (i > 3) fputc(separator, out);
      writeField(i);
    }
    fputs(lineEnd, out);
    return true;
  }
  char* end = line;
  for (int i = 0; i < 3; ++i) {
    if (i) *end++ = separator;
    end = appendField(end, texts[i], lengths[i], kinds[i], syntax);
  }
  end = appendNumbers(end, document, separator);
  for (int i = 3; i < textCount; ++i) {
    if (i > 3) *end++ = separator;
    end = appendField(end, texts[i], lengths[i], kinds[i], syntax);
  }
  end = appendText(end, lineEnd);
  output.commit(end);
  return true;
}

// A document whose file holds less than the download: the keys that say so.
void writeCompleteness(FILE* out, const Document& document, const IndexCodings* codings) {
  if (!codings) return;
  RecordCodings coding = codings->find(document);
  if (coding.incomplete) fprintf(out, ",\"incomplete\":true,\"real_length\":%u", coding.realLength);
}

void writeJsonLine(FILE* out, const Document& document, const char* title, const FileFields& file,
                   const ListingOptions& options, bool withPath, const char* digest) {
  const uint32_t dates[3] = {document.lastModified(), document.lastAccessed(), document.expires()};
  fputs("{\"url\":", out);
  writeJsonString(out, document.name());
  fputs(",\"file\":", out);
  if (file.kind == FieldKind::Native) {
    writeJsonNative(out, file.name);
  } else {
    writeJsonString(out, file.name);
  }
  fputs(",\"type\":", out);
  writeJsonString(out, document.typeName());
  fprintf(out, ",\"size\":%d", static_cast<int>(document.size()));
  for (int i = 0; i < 3; ++i) {
    char date[21];
    formatUtcDate(dates[i], date);
    fprintf(out, ",\"%s\":", kFieldNames[4 + i]);
    // An unknown date is no date: null, not a text.
    if (date[0]) {
      writeJsonString(out, date);
    } else {
      fputs("null", out);
    }
  }
  fputs(",\"title\":", out);
  writeJsonString(out, title);
  if (withPath) {
    fputs(",\"path\":", out);
    if (file.path[0]) {
      writeJsonNative(out, file.path);
    } else {
      fputs("null", out);
    }
  }
  writeCompleteness(out, document, options.codings);
  if (digest) fprintf(out, ",\"%s\":\"%s\"", digestName(options.hash), digest);
  fputs("}\n", out);
}

// Documents lie in the order they were read, the listing visits them in
// the order of their URLs: without asking for them ahead, nearly every
// document and every text block is a wait on memory. The block is asked for
// once its document has had time to arrive. (In the loop itself: the
// compiler drops calls of a function that only prefetches.)
constexpr int32_t kDocumentsAhead = 16;
constexpr int32_t kTextsAhead = 8;

// Visits the documents of domains [first, end) that the filter lets pass,
// with the fields of their files, in the listing's order; stops when the
// visit returns false, and then returns false.
template <typename Visit>
bool visitListed(const RootFolder& root, int32_t first, int32_t end, const ListingOptions& options, bool withPath,
                 Visit visit) {
  FileFields file;
  for (int32_t i = first; i < end; ++i) {
    const Domain* domain = root.domain(i);
    for (int32_t j = 0; j < domain->count(); ++j) {
      if (j + kDocumentsAhead < domain->count()) __builtin_prefetch(domain->document(j + kDocumentsAhead));
      if (j + kTextsAhead < domain->count()) __builtin_prefetch(domain->document(j + kTextsAhead)->name());
      const Document& document = *domain->document(j);
      if (options.filter && !options.filter->passes(document)) continue;
      findFile(document, options.directory, withPath, &file);
      if (!visit(document, file)) return false;
    }
  }
  return true;
}

// The TSV or CSV lines of the documents of domains [first, end) (that the
// filter lets pass). False when a line did not fit the output's block and
// the output has no file.
bool writeDelimitedLines(TsvOutput& output, const RootFolder& root, int32_t first, int32_t end,
                         const ListingOptions& options, bool withPath) {
  const FieldSyntax syntax = options.format == ListingFormat::Tsv ? FieldSyntax::Tsv : FieldSyntax::Csv;
  // No worker runs any more (the caller waited for it): the title is read
  // whole, without the lock.
  return visitListed(root, first, end, options, withPath, [&](const Document& document, const FileFields& file) {
    return writeDelimitedLine(output, document, document.title(), file, withPath, nullptr, syntax);
  });
}

// The lines of a large listing made on a thread per processor, a run of
// domains at a time, each run's lines kept until the runs before it are
// written: making the lines was most of the listing's time. Runs wait in a
// few slots, so that only the lines of the runs in flight are held.
class ParallelLines {
 public:
  ParallelLines(FILE* out, const RootFolder& root, const ListingOptions& options, bool withPath)
      : out_(out), root_(root), options_(options), withPath_(withPath) {}
  ~ParallelLines() {
    delete[] runs_;
    delete[] slots_;
  }
  ParallelLines(const ParallelLines&) = delete;
  ParallelLines& operator=(const ParallelLines&) = delete;

  // False when there was no room to share the work: the caller writes the
  // lines itself.
  bool write(int32_t threads) {
    runs_ = new (std::nothrow) int32_t[root_.count() + 1];
    if (!runs_) return false;
    // Runs of whole domains of about kRunSize documents.
    constexpr int32_t kRunSize = 1024;
    int32_t runCount = 0;
    runs_[0] = 0;
    for (int32_t i = 0, inRun = 0; i < root_.count(); ++i) {
      inRun += root_.domain(i)->count();
      if (inRun >= kRunSize || i + 1 == root_.count()) {
        runs_[++runCount] = i + 1;
        inRun = 0;
      }
    }
    slots_ = new (std::nothrow) Slot[2 * threads];
    if (!slots_ || !order_.start(runCount, 2 * threads)) return false;
    constexpr int32_t kMostHelpers = 15;
    platform::Thread* helpers[kMostHelpers];
    int32_t helperCount = 0;
    while (helperCount < threads - 1 && helperCount < kMostHelpers &&
           (helpers[helperCount] = platform::startThread(makeOnThread, this)) != nullptr) {
      ++helperCount;
    }
    writeRuns();
    for (int32_t i = 0; i < helperCount; ++i) {
      platform::waitForThread(helpers[i]);
      platform::closeThread(helpers[i]);
    }
    return true;
  }

 private:
  struct Slot {
    // The lines did not fit (a line longer than a block, or no memory): the
    // writer makes them itself.
    bool leftToWriter = false;
    ByteBuffer lines;
    char block[kTsvBlockSize];
  };

  static uint32_t makeOnThread(void* user) {
    ParallelLines& lines = *static_cast<ParallelLines*>(user);
    makeBatchesToTheEnd(lines.order_, [&](int32_t run) { lines.make(run); });
    return 0;
  }

  void make(int32_t run) {
    Slot& slot = slots_[order_.slotOf(run)];
    slot.lines.clear();
    bool made;
    {
      TsvOutput output(nullptr, slot.block, sizeof slot.block, &slot.lines);
      made = writeDelimitedLines(output, root_, runs_[run], runs_[run + 1], options_, withPath_);
    }
    slot.leftToWriter = !made || slot.lines.failed();
    order_.markMade(run);
  }

  // Writes the runs in order, making one itself while the next is not ready.
  void writeRuns() {
    while (order_.written() < order_.count()) {
      if (!order_.nextIsMade()) {
        makeOneBatchOrWait(order_, [&](int32_t run) { make(run); });
        continue;
      }
      const int32_t run = order_.written();
      Slot& slot = slots_[order_.slotOf(run)];
      if (slot.leftToWriter) {
        TsvOutput output(out_, tsvBlock, sizeof tsvBlock);
        writeDelimitedLines(output, root_, runs_[run], runs_[run + 1], options_, withPath_);
      } else if (slot.lines.size()) {
        fwrite(slot.lines.data(), 1, static_cast<size_t>(slot.lines.size()), out_);
      }
      if (slot.lines.size() > (4 << 20)) slot.lines.release();
      order_.markWritten();
    }
  }

  FILE* out_;
  const RootFolder& root_;
  const ListingOptions& options_;
  const bool withPath_;
  int32_t* runs_ = nullptr;  // the first domain of each run, and the end
  Slot* slots_ = nullptr;
  OrderedBatches order_;
};

// Below this many documents the lines are made on the calling thread alone.
constexpr int32_t kParallelListing = 8192;

}  // namespace

void writeListing(FILE* out, const RootFolder& root, const ListingOptions& options) {
  static char buffer[1 << 16];
  setvbuf(out, buffer, _IOFBF, sizeof buffer);
  const ListingFormat format = options.format;
  const bool withPath = options.withPath || options.nulPaths;
  if (format != ListingFormat::Json && !options.nulPaths) {
    for (size_t i = 0; i < sizeof kFieldNames / sizeof kFieldNames[0]; ++i) {
      if (i) fputc(format == ListingFormat::Tsv ? '\t' : ',', out);
      fputs(kFieldNames[i], out);
    }
    if (withPath) fputs(format == ListingFormat::Tsv ? "\tpath" : ",path", out);
    if (options.hashStore) {
      fputc(format == ListingFormat::Tsv ? '\t' : ',', out);
      fputs(digestName(options.hash), out);
    }
    fputs(format == ListingFormat::Tsv ? "\n" : csvLineEnd(), out);
  }
  if (format != ListingFormat::Json && !options.nulPaths && !options.hashStore) {
    int32_t threads = options.threads > 0 ? options.threads : platform::processorCount();
    if (threads > 1 && (options.threads > 0 || root.countNested() >= kParallelListing)) {
      ParallelLines lines(out, root, options, withPath);
      if (lines.write(threads)) return;
    }
    TsvOutput output(out, tsvBlock, sizeof tsvBlock);
    writeDelimitedLines(output, root, 0, root.count(), options, withPath);
    return;
  }
  TsvOutput tsv(out, tsvBlock, sizeof tsvBlock);
  visitListed(root, 0, root.count(), options, withPath, [&](const Document& document, const FileFields& file) {
    if (options.nulPaths) {
      // The bytes as they are, for xargs -0: a NUL ends each, and no
      // path holds one.
      if (file.path[0]) fwrite(file.path, 1, strlen(file.path) + 1, out);
      return true;
    }
    // No worker runs any more (the caller waited for it): the title is
    // read whole, without the lock.
    const char* title = document.title();
    char digest[kDigestTextCapacity] = "";
    if (options.hashStore) {
      char path[kDocumentPathCapacity];
      if (documentPath(*options.hashStore, document, path)) digestCacheFile(path, options.hash, digest);
    }
    const char* digestText = options.hashStore ? digest : nullptr;
    if (format == ListingFormat::Json) {
      writeJsonLine(out, document, title, file, options, withPath, digestText);
    } else {
      writeDelimitedLine(tsv, document, title, file, withPath, digestText,
                         format == ListingFormat::Tsv ? FieldSyntax::Tsv : FieldSyntax::Csv);
    }
    return true;
  });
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

// Loads the cache as the program does; with the preparation, waits for the
// worker, which has prepared every domain when it ends (helped by a thread
// per further processor, which share a large domain's documents too).
MessageCode loadStore(DocumentStore* store, bool indexOnly) {
  if (indexOnly) return loadDocuments(store);
  MessageCode result = loadCache(store, nullptr);
  if (result != kSuccess) return result;
  if (store->workerThread) platform::waitForThread(store->workerThread);
  workerBusy(store);
  // A worker that could not be started left every domain to its reader.
  for (int32_t i = 0; i < store->cacheRoot.count(); ++i) prepareDomain(store, store->cacheRoot.domain(i));
  return kSuccess;
}

DocumentStore* storeOfDirectory(const char* directory) {
  if (!listedCache) listedCache = new (std::nothrow) ListedCache(directory);
  return listedCache ? &listedCache->store : nullptr;
}

ListingFormat listingFormatOf(const Arguments& arguments) {
  const char* format = arguments.value("format", "tsv");
  return strcmp(format, "json") == 0  ? ListingFormat::Json
         : strcmp(format, "csv") == 0 ? ListingFormat::Csv
                                      : ListingFormat::Tsv;
}

ListingOptions listingOptionsOf(const Arguments& arguments, const char* directory) {
  ListingOptions options;
  options.format = listingFormatOf(arguments);
  options.withPath = arguments.has("path");
  options.nulPaths = arguments.has("null");
  options.directory = directory;
  return options;
}

const char* const kListingFormats[] = {"tsv", "csv", "json", nullptr};

const char* const kHashNames[] = {"sha256", "md5", nullptr};

MessageCode writeStoreListing(FILE* out, const DocumentStore& store, const RootFolder& folder,
                              const Arguments& arguments, const DocumentFilter& filter, const char* directory) {
  ListingOptions options = listingOptionsOf(arguments, directory);
  if (filter.active()) options.filter = &filter;
  // Only JSON says which files are incomplete: the store does not keep it,
  // and the index is read once more for it.
  IndexCodings codings;
  if (options.format == ListingFormat::Json) {
    MessageCode result = codings.read(store.cacheDirectory(), store.cacheRoot);
    if (result != kSuccess) return result;
    options.codings = &codings;
  }
  const char* hash = arguments.value("hash");
  if (hash) {
    options.hashStore = &store;
    options.hash = strcmp(hash, "md5") == 0 ? DigestKind::Md5 : DigestKind::Sha256;
  }
  writeListing(out, folder, options);
  return kSuccess;
}

namespace {

int runList(const Arguments& arguments, FILE* out) {
  const bool indexOnly = arguments.has("index-only");
  DocumentFilter filter;
  if (!filter.read(arguments)) return 2;
  DocumentStore* store = storeOfDirectory(arguments.operand(0));
  if (!store) return printError(kOutOfMemory);
  if (store->status() != 0) return printCacheError(store->status(), arguments.operand(0));
  MessageCode result = loadStore(store, indexOnly);
  if (result != kSuccess) return printCacheError(result, arguments.operand(0));
  result = writeStoreListing(out, *store, store->cacheRoot, arguments, filter, arguments.operand(0));
  return result == kSuccess ? 0 : printError(result);
}

const OptionSpec kListOptions[] = {{"index-only", false, nullptr}, {"format", true, kListingFormats},
                                   {"path", false, nullptr},       {"null", false, nullptr},
                                   {"hash", true, kHashNames},     ZEVO_FILTER_OPTIONS};

}  // namespace

// Once per process: the store it lists is never destroyed.
const CliCommand kListCommand = {
    "list",
    kListOptions,
    5 + kFilterOptionCount,
    1,
    1,
    "list [--index-only] [--format tsv|csv|json] [--path] [-0] [--hash sha256|md5] " ZEVO_FILTER_SYNOPSIS " DIR",
    "  list     prints the documents of the cache as the program shows them, by host and URL:\n"
    "           url, file, type, size, modified, accessed, expires, title (tab-separated\n"
    "           with a header line, CSV with --format csv, or one JSON object per line;\n"
    "           dates as UTC YYYY-MM-DDTHH:MM:SSZ, empty when unknown, null in JSON). The\n"
    "           titles are read from the pages; --index-only keeps the titles taken from\n"
    "           the URLs. --path and -0 as for entries. TSV escapes \\, tab and line\n"
    "           breaks as \\\\, \\t, \\n, \\r; URLs show control bytes as %XX. --hash adds the\n"
    "           checksum of each cache file (empty when it cannot be read).\n",
    runList,
    "DIR"};
