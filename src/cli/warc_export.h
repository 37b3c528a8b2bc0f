#pragma once
#include <stdint.h>

class Document;
class DocumentStore;
class DocumentFilter;
class IndexCodings;

// What an export tells as it goes, in the store's order, on the thread
// that called exportWarc.
class ExportListener {
 public:
  virtual ~ExportListener() = default;
  // After each document, exported or left out: `done` of `total`.
  virtual void documentDone(int32_t done, int32_t total) = 0;
  // A document whose cache file could not be read: it is not in the file.
  virtual void documentLeftOut(const Document& document) = 0;
};

struct WarcExport {
  const char* path;      // the file to write
  const char* fileName;  // its name, for the warcinfo record
  const char* software;  // the tool and its version
  uint32_t now;          // the time of the export, seconds since 1970 UTC
  // Whether the page titles were read: each document with a page title
  // then gets a metadata record with it.
  bool withTitles;
  // How many threads make the records: 0 for one per processor (at most 8).
  int32_t threads;
  // The documents exported: those it lets pass, or all when null.
  const DocumentFilter* filter;
  // Asked before each batch is written; true stops the export as a
  // failure. Null: never.
  bool (*interrupted)();
};

// Refused: the path names something that is neither a regular file, a new
// name nor a special file (see archive_output.h).
enum class ExportFailure { None, Refused, Create, Write, Random, Memory, Interrupted };

struct WarcExportResult {
  ExportFailure failure;
  int32_t exported;
  int32_t leftOut;
  // The system's reason for a Refused, Create or Write failure.
  char reason[160];
};

// Writes every document of the store's cache root (that the request's
// filter lets pass) in the store's order
// (domains by host, documents by URL) as a response record, after a
// warcinfo record, each record a gzip member of its own. A document whose
// file cannot be read is left out and told to the listener (which may be
// null); the export goes on. The records go to a part file beside the
// path, which takes the path's place once it is complete: on a failure it
// is removed, and a file that was at the path stays as it was. "-" and
// special files are written directly.
// The store must not change meanwhile: the threads read its documents
// without the lock.
WarcExportResult exportWarc(const DocumentStore& store, const IndexCodings& codings, const WarcExport& request,
                            ExportListener* listener);
