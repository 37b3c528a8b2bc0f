#pragma once
#include <stdint.h>

class Document;
class DocumentStore;
class DocumentFilter;
class IndexCodings;
class RootFolder;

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
// Cache: a part of the cache could not be read (see the result's cache
// failure).
enum class ExportFailure { None, Refused, Create, Write, Random, Memory, Interrupted, Cache };

struct WarcExportResult {
  ExportFailure failure;
  int32_t exported;
  int32_t leftOut;
  // The system's reason for a Refused, Create or Write failure.
  char reason[160];
};

// An export that may take its documents from several roots, or from one
// store loaded part by part: open writes the warcinfo record, each append
// the records of the documents of a root (the store's cache root, or
// domains taken out of it) as exportWarc does, reading their files in the
// store's cache directory, and finish
// makes the file complete (or removes it after a failure). Exported,
// left out and the failure add up in the result. The listener hears the
// documents counted over the whole export; `later` is how many more the
// appends after this one are expected to bring, for its total.
class WarcArchive {
 public:
  explicit WarcArchive(const WarcExport& request);
  ~WarcArchive();
  WarcArchive(const WarcArchive&) = delete;
  WarcArchive& operator=(const WarcArchive&) = delete;

  bool open();
  bool append(const DocumentStore& store, const RootFolder& root, const IndexCodings& codings, ExportListener* listener,
              int32_t later);
  // A failure found outside the export (the next part could not be read):
  // the archive is not made.
  void fail(ExportFailure failure);
  WarcExportResult finish();
  const WarcExportResult& result() const { return result_; }

 private:
  struct Parts;
  const WarcExport& request_;
  WarcExportResult result_;
  Parts* parts_ = nullptr;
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
