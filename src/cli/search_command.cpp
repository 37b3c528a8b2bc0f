// zevo-cache search DIR WORD...: the documents whose text holds every word,
// written as list writes them.
#include <string.h>

#include <new>

#include "base/item_array.h"
#include "cache/cache_loader.h"
#include "cache/document.h"
#include "cache/document_store.h"
#include "cache/preparation.h"
#include "cli/command_line_text.h"
#include "cli/commands.h"
#include "cli/document_filter.h"
#include "cli/failure_reasons.h"
#include "cli/listing.h"
#include "cli/output_fields.h"
#include "extract/html_scanner_text.h"
#include "format/string_helpers.h"
#include "search/content_search.h"
#include "search/search_candidates.h"
#include "search/search_words.h"

namespace {

enum class Words { Ready, Unusable, NeverFound };

// The words as one search text, as the dialog makes it: joined by spaces,
// white space folded and lowered. Unusable when nothing is left or the
// text is longer than a search looks at; NeverFound when a word holds a
// character no page of the code page can hold.
Words searchTextOf(const Arguments& arguments, char (&text)[kSearchTextCapacity]) {
  char joined[kSearchTextCapacity * 2] = "";
  int32_t used = 0;
  bool neverFound = false;
  for (int32_t i = 1; i < arguments.operandCount(); ++i) {
    if (used + 1 >= static_cast<int32_t>(sizeof joined)) return Words::Unusable;
    if (used) joined[used++] = ' ';
    ArgumentText converted = argumentAs1252(arguments.operand(i), joined + used, sizeof joined - used);
    if (converted == ArgumentText::TooLong) return Words::Unusable;
    if (converted == ArgumentText::NotInCodePage) neverFound = true;
    while (joined[used]) ++used;
  }
  foldWhitespace(joined, joined);
  if (!joined[0] || strlen(joined) >= static_cast<size_t>(kSearchTextCapacity)) return Words::Unusable;
  lowerSearchText(joined, text, kSearchTextCapacity);
  return neverFound ? Words::NeverFound : Words::Ready;
}

// Searches every page and plain text of the cache as the program searches
// the entire cache, and waits for the worker. The results are filed under
// the store's Search Results folder.
MessageCode searchCache(DocumentStore* store, const char* text, const DocumentFilter& filter) {
  ItemArray* candidates = new (std::nothrow) ItemArray(nullptr, 10, 10, ItemArray::Options{});
  if (!candidates || candidates->status() != 0 || !addFolderCandidates(&store->cacheRoot, candidates)) {
    delete candidates;
    return kOutOfMemory;
  }
  // The documents the filters leave out are not searched.
  for (int32_t i = candidates->count() - 1; filter.active() && i >= 0; --i) {
    if (!filter.passes(*static_cast<const Document*>(candidates->at(i)))) candidates->removeAt(i);
  }
  MessageCode result = startSearch(store, nullptr, text, candidates);
  if (result != kSuccess) return result;
  if (store->workerThread) platform::waitForThread(store->workerThread);
  workerBusy(store);
  fileSearchResults(store);
  return kSuccess;
}

int runSearch(const Arguments& arguments, FILE* out) {
  char text[kSearchTextCapacity];
  Words words = searchTextOf(arguments, text);
  if (words == Words::Unusable) {
    return usageError("the words, joined by spaces, must hold something and be at most %d bytes",
                      kSearchTextCapacity - 1);
  }
  DocumentFilter filter;
  if (!filter.read(arguments)) return 2;
  DocumentStore* store = storeOfDirectory(arguments.operand(0));
  if (!store) return printError(kOutOfMemory);
  if (store->status() != 0) return printCacheError(store->status(), arguments.operand(0));
  // Titles are read from the pages found, while they are searched.
  MessageCode result = loadDocuments(store);
  if (result == kSuccess && words == Words::Ready) result = searchCache(store, text, filter);
  if (result != kSuccess) return printCacheError(result, arguments.operand(0));
  if (store->searchResults.countNested() == 0) return printError(kNoMatchingDocuments);
  result = writeStoreListing(out, *store, store->searchResults, arguments, filter, arguments.operand(0));
  return result == kSuccess ? 0 : printError(result);
}

const OptionSpec kSearchOptions[] = {
    {"format", true, kListingFormats}, {"path", false, nullptr}, {"null", false, nullptr}, ZEVO_FILTER_OPTIONS};

}  // namespace

const CliCommand kSearchCommand = {
    "search",
    kSearchOptions,
    3 + kFilterOptionCount,
    2,
    -1,
    "search [--format tsv|csv|json] [--path] [-0] " ZEVO_FILTER_SYNOPSIS " DIR WORD...",
    "  search   prints, as list does, the documents whose text holds every word, in any\n"
    "           order and case: pages with their character references decoded and their\n"
    "           markup kept, and plain texts. The words (at most 259 bytes) are matched as\n"
    "           code page 1252 text; without a match, message 794 and status 1.\n",
    runSearch,
    "DIR WORD..."};
