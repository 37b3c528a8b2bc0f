#pragma once
#include <stdio.h>

#include "base/message_code.h"
#include "cli/arguments.h"
#include "cli/file_digest.h"

class DocumentStore;
class RootFolder;

// How list and search write documents: the heading line `url file type
// size modified accessed expires title` and one tab-separated line per
// document (or the same as CSV), or one JSON object per line with the same
// keys (unknown dates null); domains in the
// folder's order (by host), documents by URL.
// What a listing may add: with the index's codings, a JSON object of a
// document whose file the index marks as cut short has "incomplete":true
// and "real_length"; with a store to read the cache files from, each line
// ends in the checksum of the document's file (a last column, or a JSON key,
// named by the digest; empty when the file cannot be read).
enum class ListingFormat { Tsv, Csv, Json };
class IndexCodings;
class DocumentFilter;
struct ListingOptions {
  ListingFormat format = ListingFormat::Tsv;
  bool withPath = false;      // --path: a field after the title, the path of the file as found on disk
  bool nulPaths = false;      // --null (-0): only the paths, each ended by a NUL, for xargs -0
  const char* directory = nullptr;  // the cache directory as given, which --path starts with
  const IndexCodings* codings = nullptr;
  const DocumentFilter* filter = nullptr;  // the documents it lets pass, or all
  const DocumentStore* hashStore = nullptr;
  DigestKind hash = DigestKind::Sha256;
  // How many threads make the lines of TSV and CSV: 0 for one per processor
  // once the listing is large.
  int32_t threads = 0;
};
void writeListing(FILE* out, const RootFolder& folder, const ListingOptions& options);
// The listing of a folder of the store with the options of the command
// line (listingOptionsOf), for JSON with the codings read from its cache
// directory's index, and with the checksums the --hash option asks for: 0,
// or why the codings could not be read.
MessageCode writeStoreListing(FILE* out, const DocumentStore& store, const RootFolder& folder,
                              const Arguments& arguments, const DocumentFilter& filter, const char* directory);

// The values of the --hash option.
extern const char* const kHashNames[];

// The values of the --format option, and the format it names (TSV when it
// was not given).
extern const char* const kListingFormats[];
ListingFormat listingFormatOf(const Arguments& arguments);
// The options of list and search: --format, --path and --null.
ListingOptions listingOptionsOf(const Arguments& arguments, const char* directory);

// The store of the cache directory a command reads, made once; it lives
// until the process ends. Null when there was no memory for it; its status
// says whether it can be used.
DocumentStore* storeOfDirectory(const char* directory);

// Loads the store as the program does: the index and, unless `indexOnly`,
// the page titles of every domain. 0, or the failure.
MessageCode loadStore(DocumentStore* store, bool indexOnly);
