#include "cli/list_command.h"

#include <string.h>

#include <new>

#include "cache/cache_loader.h"
#include "cache/document_store.h"
#include "cache/preparation.h"
#include "cli/output_fields.h"
#include "platform/platform.h"

namespace {

enum class Format { Tsv, Json };

struct ListOptions {
  bool indexOnly = false;
  Format format = Format::Tsv;
  const char* directory = nullptr;
};

// False on a usage error.
bool parseOptions(int argc, char** argv, ListOptions* options) {
  for (int i = 0; i < argc; ++i) {
    const char* argument = argv[i];
    if (strcmp(argument, "--index-only") == 0) {
      options->indexOnly = true;
    } else if (strcmp(argument, "--format") == 0 && i + 1 < argc) {
      const char* name = argv[++i];
      if (strcmp(name, "tsv") == 0) {
        options->format = Format::Tsv;
      } else if (strcmp(name, "json") == 0) {
        options->format = Format::Json;
      } else {
        return false;
      }
    } else if (argument[0] == '-' && argument[1] == '-') {
      return false;
    } else if (!options->directory) {
      options->directory = argument;
    } else {
      return false;
    }
  }
  return options->directory != nullptr;
}

const char* const kFieldNames[] = {"url", "file", "type", "size", "modified", "accessed", "expires", "title"};

// Room for a line of the usual size: the fields and at most 80 bytes of
// numbers, dates and tabs.
constexpr size_t kLineRoom = 8192;
constexpr size_t kNumbersRoom = 80;

// Copies a field as writeTsvField writes it; the end of the copy.
char* appendTsvField(char* out, const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    char c = text[i];
    *out++ = c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
  }
  return out;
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

void writeTsvLine(FILE* out, const Document& document, const char* title) {
  const char* texts[4] = {document.name(), document.localFileName(), document.typeName(), title};
  size_t lengths[4];
  size_t needed = kNumbersRoom;
  for (int i = 0; i < 4; ++i) needed += lengths[i] = strlen(texts[i]);
  // A line goes out in one write: 300,000 small writes cost more than the
  // listing itself.
  char line[kLineRoom];
  char* end = line;
  if (needed > sizeof line) {
    for (int i = 0; i < 3; ++i) {
      writeTsvField(out, texts[i]);
      fputc('\t', out);
    }
  } else {
    for (int i = 0; i < 3; ++i) {
      end = appendTsvField(end, texts[i], lengths[i]);
      *end++ = '\t';
    }
  }
  end = appendNumber(end, document.size());
  const uint32_t dates[3] = {document.lastModified(), document.lastAccessed(), document.expires()};
  for (uint32_t date : dates) {
    char text[21];
    formatUtcDate(date, text);
    *end++ = '\t';
    end = appendText(end, text);
  }
  *end++ = '\t';
  if (needed > sizeof line) {
    fwrite(line, 1, static_cast<size_t>(end - line), out);
    writeTsvField(out, title);
    fputc('\n', out);
    return;
  }
  end = appendTsvField(end, title, lengths[3]);
  *end++ = '\n';
  fwrite(line, 1, static_cast<size_t>(end - line), out);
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

void writeListing(FILE* out, const DocumentStore& store, Format format) {
  static char buffer[1 << 16];
  setvbuf(out, buffer, _IOFBF, sizeof buffer);
  if (format == Format::Tsv) {
    for (size_t i = 0; i < sizeof kFieldNames / sizeof kFieldNames[0]; ++i) {
      if (i) fputc('\t', out);
      fputs(kFieldNames[i], out);
    }
    fputc('\n', out);
  }
  const RootFolder& root = store.cacheRoot;
  for (int32_t i = 0; i < root.count(); ++i) {
    const Domain* domain = root.domain(i);
    for (int32_t j = 0; j < domain->count(); ++j) {
      if (j + kDocumentsAhead < domain->count()) __builtin_prefetch(domain->document(j + kDocumentsAhead));
      if (j + kTextsAhead < domain->count()) __builtin_prefetch(domain->document(j + kTextsAhead)->name());
      const Document& document = *domain->document(j);
      // No worker runs any more (loadStore waited for it): the title is read
      // whole, without the lock.
      const char* title = document.title();
      if (format == Format::Tsv) {
        writeTsvLine(out, document, title);
      } else {
        writeJsonLine(out, document, title);
      }
    }
  }
}

// Loads the cache as the program does; with the preparation, waits for the
// worker, which has prepared every domain when it ends.
MessageCode loadStore(DocumentStore* store, bool indexOnly) {
  if (indexOnly) return loadDocuments(store);
  MessageCode result = loadCache(store, nullptr);
  if (result != kSuccess) return result;
  platform::waitForThread(store->workerThread);
  workerBusy(store);
  // A worker that could not be started left every domain to its reader.
  for (int32_t i = 0; i < store->cacheRoot.count(); ++i) prepareDomain(store, store->cacheRoot.domain(i));
  return kSuccess;
}

// The listed store and where it reads from. As in the program, the store
// lives until the process ends: taking 100,000 documents apart one by one
// costs more than writing them out, and the exit releases them at once.
// Kept here so that it stays reachable.
struct ListedCache {
  explicit ListedCache(const char* directory) : source(directory) { store.directorySource = &source; }
  FixedCacheDirectory source;
  DocumentStore store;
};
ListedCache* listedCache = nullptr;

}  // namespace

int runListCommand(int argc, char** argv, FILE* out) {
  ListOptions options;
  if (!parseOptions(argc, argv, &options)) return 2;
  listedCache = new (std::nothrow) ListedCache(options.directory);
  if (!listedCache) return printError(kOutOfMemory);
  DocumentStore& store = listedCache->store;
  if (store.status() != 0) return printError(store.status());
  MessageCode result = loadStore(&store, options.indexOnly);
  if (result != kSuccess) return printError(result);
  writeListing(out, store, options.format);
  return 0;
}
