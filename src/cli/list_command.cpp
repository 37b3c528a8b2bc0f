#include "cli/list_command.h"

#include <string.h>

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

void writeTsvLine(FILE* out, const Document& document, const char* title) {
  char dates[3][21];
  formatUtcDate(document.lastModified(), dates[0]);
  formatUtcDate(document.lastAccessed(), dates[1]);
  formatUtcDate(document.expires(), dates[2]);
  writeTsvField(out, document.name());
  fputc('\t', out);
  writeTsvField(out, document.localFileName());
  fputc('\t', out);
  writeTsvField(out, document.typeName());
  fprintf(out, "\t%d\t%s\t%s\t%s\t", static_cast<int>(document.size()), dates[0], dates[1], dates[2]);
  writeTsvField(out, title);
  fputc('\n', out);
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

}  // namespace

int runListCommand(int argc, char** argv, FILE* out) {
  ListOptions options;
  if (!parseOptions(argc, argv, &options)) return 2;
  DocumentStore store;
  if (store.status() != 0) return printError(store.status());
  FixedCacheDirectory source(options.directory);
  store.directorySource = &source;
  MessageCode result = loadStore(&store, options.indexOnly);
  if (result != kSuccess) return printError(result);
  writeListing(out, store, options.format);
  return 0;
}
