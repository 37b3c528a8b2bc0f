#pragma once
#include <stdint.h>

#include "cli/warc_writer.h"

class Document;
class DocumentStore;
class IndexCodings;

// What an export tells as it goes.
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
};

struct WarcExportResult {
  WarcWriter::Failure failure;
  int32_t exported;
  int32_t leftOut;
};

// Writes every document of the store's cache root in the store's order
// (domains by host, documents by URL) as a response record, after a
// warcinfo record. A document whose file cannot be read is left out and
// told to the listener (which may be null); the export goes on. On a
// failure the file is left as far as it was written.
WarcExportResult exportWarc(const DocumentStore& store, const IndexCodings& codings, const WarcExport& request,
                            ExportListener* listener);
