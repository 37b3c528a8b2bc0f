#pragma once
#include <stdint.h>

#include "base/message_code.h"
#include "cli/warc_export.h"

class DocumentStore;

// How many index entries a part holds at most, unless one host has more.
constexpr int32_t kPartEntries = 32768;

// The export of the store's cache directory part by part, so that its
// memory is bounded by a part and not by the cache: the index is read once
// for the types and the hosts, then each part, a run of whole hosts in the
// store's order whose entries are at most `partEntries`, is loaded into the
// store's cache root as a whole load would file it (its files looked up
// alone), its titles read when the request asks for them, and its
// documents exported; the next part's hosts are counted while a part is
// read. The archive is the one exportWarc writes of the whole store.
// A part that cannot be read fails the export with ExportFailure::Cache,
// its reason in *cacheFailure; before the first part no file is made.
// Each part is written on a thread of its own while the calling thread
// reads the next: the listener hears from one thread at a time, not
// always the calling one.
// The store must be no other reader's meanwhile; its cache root is left
// empty.
WarcExportResult exportWarcByParts(DocumentStore* store, const WarcExport& request, int32_t partEntries,
                                   ExportListener* listener, MessageCode* cacheFailure);
