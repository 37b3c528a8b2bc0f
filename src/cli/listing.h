#pragma once
#include <stdio.h>

#include "base/message_code.h"
#include "cli/arguments.h"

class DiskNames;
class DocumentStore;
class RootFolder;

// How list and search write documents: the heading line `url file type
// size modified accessed expires title` and one tab-separated line per
// document (or the same as CSV), or one JSON object per line with the same
// keys (unknown dates null); domains in the
// folder's order (by host), documents by URL.
enum class ListingFormat { Tsv, Csv, Json };
struct ListingOptions {
  ListingFormat format = ListingFormat::Tsv;
  bool withPath = false;      // --path: a last field, the path of the file as found on disk
  bool nulPaths = false;      // --null (-0): only the paths, each ended by a NUL, for xargs -0
  DiskNames* disk = nullptr;  // the names on disk of the cache's files
};
void writeListing(FILE* out, const RootFolder& folder, const ListingOptions& options);

// The values of the --format option, and the format it names (TSV when it
// was not given).
extern const char* const kListingFormats[];
ListingFormat listingFormatOf(const Arguments& arguments);
// The options of list and search: --format, --path and --null.
ListingOptions listingOptionsOf(const Arguments& arguments, DiskNames* disk);

// The store of the cache directory a command reads, made once; it lives
// until the process ends. Null when there was no memory for it; its status
// says whether it can be used.
DocumentStore* storeOfDirectory(const char* directory);

// Loads the store as the program does: the index and, unless `indexOnly`,
// the page titles of every domain. 0, or the failure.
MessageCode loadStore(DocumentStore* store, bool indexOnly);
