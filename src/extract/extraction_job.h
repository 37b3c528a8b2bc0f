#pragma once
// The inside of a Save As job, shared by the files of the extraction
// engine: the work list (extractor.cpp), the rewriting of a page
// (page_rewriting.cpp) and the search for a link's target
// (link_targets.cpp).
#include <stdint.h>

#include "base/item_array.h"
#include "extract/domain_files.h"
#include "extract/extractor.h"
#include "extract/resolved_links.h"

class Domain;
class SavedFile;
class TakenNames;

// Paths in the folder are folder + name; a path that does not fit is not
// written (a cut path would name another file).
constexpr int32_t kSavePathCapacity = 520;
constexpr int32_t kLocalNameCapacity = 260;

class Extractor {
 public:
  Extractor(const DocumentStore& store, uint32_t options, ExtractionHost* host);
  ~Extractor();
  Extractor(const Extractor&) = delete;
  Extractor& operator=(const Extractor&) = delete;

  const DocumentStore& store;
  ExtractionHost* host;
  uint32_t options;
  uint32_t duplicateAnswer;
  // The items, sorted by URL without regard to case; owning.
  ItemArray items;
  // The unprocessed items as a heap in URL order: the next one is taken at
  // its top, where a scan from the start of the items would cost the
  // number of items for every item.
  SaveItem** queue = nullptr;
  int32_t queueCount = 0;
  int32_t queueCapacity = 0;
  // Every entry of the folder when the job started and every name handed
  // out since; item_flags::kClaimed marks the names of this job's files.
  TakenNames* targetNames = nullptr;
  char folder[kSavePathCapacity];  // with its closing separator
  // The longest local name the folder takes, in bytes.
  int32_t longestName = kLocalNameCapacity - 1;
  char missingName[kLocalNameCapacity];
  char temporaryName[kLocalNameCapacity];
  // Whether the missing page replaces a file of its name (one that holds
  // the missing page already).
  bool missingPageReplaces = false;
  // The domains searched for best matches, by the files of their documents.
  DomainFileIndexes domainFiles;
  ResolvedLinks resolvedLinks;
  bool missingPageUsed = false;
  bool failed = false;
  bool cancelled = false;
};

// The path of a name in the job's folder; false when the name could reach
// outside it or the path does not fit.
bool pathInFolder(const Extractor& extractor, const char* name, char* path);

// Rewrites the page `text` (`length` bytes, NUL behind them) of the item
// into the file. 0 (also when a cancel ended it early: the extractor is
// then marked cancelled), 795 when a write failed or the extractor failed
// meanwhile, or -1 when memory for a page holding NUL bytes ran out.
MessageCode rewritePage(Extractor* extractor, SaveItem* item, const char* text, int32_t length, SavedFile* out);

// The item that a resolved link of the item's page leads to under the
// options left for the link's class: an item of the job, or one added now
// for a cached document; null when there is none. `currentDomain` is the
// store's domain of the item's host, if any.
SaveItem* findLinkTarget(Extractor* extractor, const SaveItem& item, Domain* currentDomain, const ParsedUrl& link,
                         uint32_t options);
