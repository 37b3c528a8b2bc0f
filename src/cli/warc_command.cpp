// zevo-cache warc [--index-only] DIR OUT.warc.gz: the documents of the cache
// as a web archive.
#include <stdio.h>
#include <time.h>

#include "cache/document.h"
#include "cache/document_store.h"
#include "cli/commands.h"
#include "cli/document_filter.h"
#include "cli/failure_reasons.h"
#include "cli/interruption.h"
#include "cli/listing.h"
#include "cli/output_fields.h"
#include "cli/progress_line.h"
#include "cli/warc_export.h"
#include "cli/warc_parts.h"
#include "platform/platform.h"

namespace {

// Tells on standard error what the export does: the documents left out,
// and, on a terminal, a line of progress.
class ExportReport : public ExportListener {
 public:
  // `done` counts left-out documents too, so the line reaches the total even when some files fail.
  void documentDone(int32_t done, int32_t total) override { progress.show(done, total); }

  // WarcArchive calls its listener from the thread that called append(), not from the maker
  // threads, so the output here needs no lock. The progress line is cleared first to keep the
  // message from running into it; the documentDone() that follows for the same document shows it
  // again.
  void documentLeftOut(const Document& document) override {
    progress.clear();
    fputs("zevo-cache: left out, its cache file cannot be read: ", stderr);
    writeProgramText(stderr, document.name(), FieldKind::Url);
    fputs(" (", stderr);
    writeProgramText(stderr, document.localFileName());
    fputs(")\n", stderr);
  }

  ProgressLine progress;
};

// Returns a pointer into `path`, valid as long as that is. "out/a.warc.gz" gives "a.warc.gz", a
// path without separators comes back whole, and one ending in a separator gives an empty name.
const char* baseName(const char* path) {
  const char* name = path;
  for (const char* c = path; *c; ++c) {
    if (*c == '/' || *c == '\\') name = c + 1;
  }
  return name;
}

// The failure with the path and the system's reason.
int reportFailure(const WarcExportResult& exported, const char* path) {
  // The reason can be empty, and the messages below would then end after the colon.
  const char* reason = exported.reason[0] ? exported.reason : "the system gave no reason";
  switch (exported.failure) {
    case ExportFailure::Refused:
    // Also reached when the finished part file could not be put in the place of `path`.
    case ExportFailure::Create:
      fprintf(stderr, "zevo-cache: %s cannot be written: %s\n", path, reason);
      return 1;
    case ExportFailure::Memory:
      return printError(kOutOfMemory);
    case ExportFailure::Random:
      fputs("zevo-cache: the system gave no random numbers for the record identifiers\n", stderr);
      return 1;
    case ExportFailure::Interrupted:
      fprintf(stderr, "zevo-cache: interrupted, %s was not written whole\n", path);
      return kInterruptedStatus;
    // Write failures come here; runWarc deals with None and Cache before it calls this function.
    default:
      fprintf(stderr, "zevo-cache: %s could not be written whole: %s\n", path, reason);
      return 1;
  }
}

// The stream parameter stays unnamed because the archive goes to the OUT operand. The status is 0
// only when no document was left out.
int runWarc(const Arguments& arguments, FILE*) {
  // Without titles a metadata record is still written for a document whose cached bytes are
  // incomplete, to keep its real length.
  const bool indexOnly = arguments.has("index-only");
  DocumentFilter filter;
  // Read before the store is opened, so an unusable filter ends the command without touching the
  // cache.
  if (!filter.read(arguments)) return 2;
  const char* path = arguments.operand(1);
  DocumentStore* store = storeOfDirectory(arguments.operand(0));
  if (!store) return printError(kOutOfMemory);
  if (store->status() != 0) return printCacheError(store->status(), arguments.operand(0));

  // The members are set by position, so their order must match WarcExport. The 0 asks for as many
  // threads as there are processors, held between 1 and 8. The time is taken once and also dates
  // records whose document and file have no time of their own. The filter is passed by pointer and
  // must outlive the export; null lets every document through.
  const WarcExport request = {path,
                              baseName(path),
                              "zevo-cache " ZEVO_VERSION,
                              static_cast<uint32_t>(time(nullptr)),
                              !indexOnly,
                              0,
                              filter.active() ? &filter : nullptr,
                              interrupted};
  ExportReport report;
  // Comes before the export, which asks interrupted() before each batch and once more after
  // closing the output, so that a part file is removed instead of taking its final name.
  catchInterruptions();
  // Part by part: a cache of any size is exported in the memory of a part.
  MessageCode cacheFailure = kSuccess;
  WarcExportResult exported = exportWarcByParts(store, request, kPartEntries, &report, &cacheFailure);
  // The progress line goes before any closing message is printed.
  report.progress.clear();
  // Kept apart from the other failures because its reason is the message code in cacheFailure and
  // the path to name is DIR, not OUT.
  if (exported.failure == ExportFailure::Cache) return printCacheError(cacheFailure, arguments.operand(0));
  if (exported.failure != ExportFailure::None) return reportFailure(exported, path);
  // The archive is in place by now, yet left-out documents still make the status 1, so a script
  // can notice them. With 98 exported and 2 left out the line says 2 of 100; documents the filter
  // dropped are in neither count.
  if (exported.leftOut == 0) return 0;
  fprintf(stderr, "zevo-cache: %d of %d documents left out\n", exported.leftOut, exported.leftOut + exported.exported);
  return 1;
}

// kWarcCommand gives the length as 1 + kFilterOptionCount, so an option added here must raise that
// 1.
const OptionSpec kWarcOptions[] = {{"index-only", false, nullptr}, ZEVO_FILTER_OPTIONS};

}  // namespace

// Once per process: the store it exports is never destroyed.
const CliCommand kWarcCommand = {"warc",
                                 kWarcOptions,
                                 1 + kFilterOptionCount,
                                 2,
                                 2,
                                 "warc [--index-only] " ZEVO_FILTER_SYNOPSIS " DIR OUT.warc.gz",
                                 "  warc     writes the documents of the cache as a web archive (WARC 1.1, each "
                                 "record\n"
                                 "           compressed on its own): a response record per document, in the "
                                 "order of list,\n"
                                 "           with headers built from the index and the cached bytes as they "
                                 "are, and a\n"
                                 "           metadata record with each page title read; --index-only reads no "
                                 "titles.\n"
                                 "           Documents whose file cannot be read are left out and named on "
                                 "stderr (exit 1).\n"
                                 "           OUT - writes to standard output; a pipe, FIFO or device is written "
                                 "directly;\n"
                                 "           a file is written as OUT.part first. Ctrl-C removes it (exit "
                                 "130).\n",
                                 runWarc,
                                 "DIR OUT.warc.gz"};
