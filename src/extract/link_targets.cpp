// The target of a link: the cached document it names, found by its URL in
// the domain of its host, or else the document that matches it best.
#include <string.h>

#include "base/shared_prefix_search.h"
#include "cache/document.h"
#include "cache/document_store.h"
#include "cache/store_lock.h"
#include "extract/domain_files.h"
#include "extract/extraction_job.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

namespace {

// Room for the key of a link; a longer key cannot be a URL of the index
// (whose records hold at most 10,000 bytes) and goes to the best match.
constexpr int32_t kKeyCapacity = 10240;

constexpr int32_t kSameFileScore = 50;
constexpr int32_t kDefaultDocumentsScore = 30;
constexpr int32_t kSameParametersScore = 10;
constexpr int32_t kSameQueryScore = 5;
constexpr int32_t kSamePortScore = 1;
constexpr int32_t kLeastScore = 30;

bool sameBytesNoCase(const char* a, const char* b, size_t length) {
  const unsigned char* lower = platform::lowerCaseTable();
  for (size_t i = 0; i < length; ++i) {
    if (lower[static_cast<unsigned char>(a[i])] != lower[static_cast<unsigned char>(b[i])]) return false;
  }
  return true;
}

bool isGone(const Document& document) { return (lockedFlags(document) & item_flags::kDeleted) != 0; }

int32_t scoreOf(uint32_t bits) {
  if (!bits) return 0;
  int32_t score = 0;
  if (bits & url_match::kSameFile) {
    score = kSameFileScore;
  } else if (bits & url_match::kBothDefaultDocuments) {
    score = kDefaultDocumentsScore;
  }
  if (bits & url_match::kSameParameters) score += kSameParametersScore;
  if (bits & url_match::kSameQuery) score += kSameQueryScore;
  if ((bits & url_match::kSamePort) == url_match::kSamePort) score += kSamePortScore;
  return score;
}

// The first document of the domain with the best score of at least 30;
// null when none reaches it. Only the documents whose file lets them reach
// it are compared (DomainFiles).
Document* bestMatch(Extractor* extractor, const Domain& domain, const ParsedUrl& link) {
  const DomainFiles* files = extractor->domainFiles.of(domain);
  if (!files) {
    extractor->failed = true;
    return nullptr;
  }
  Document* best = nullptr;
  int32_t bestScore = kLeastScore - 1;
  files->forEachCandidate(link.file, link.path, [&](int32_t index) {
    Document* document = domain.document(index);
    ParsedUrl candidate;
    if (isGone(*document) || parseUrl(&candidate, document->name()) != kSuccess) return true;
    int32_t score = scoreOf(compareUrls(link, candidate));
    if (score > bestScore) {
      best = document;
      bestScore = score;
    }
    return true;
  });
  return best;
}

bool sameHost(const char* a, const char* b) {
  if (!a || !b) return a == b;
  size_t length = strlen(a);
  return strlen(b) == length && sameBytesNoCase(a, b, length);
}

Domain* domainOfLink(const Extractor& extractor, const SaveItem& item, Domain* currentDomain, const ParsedUrl& link,
                     uint32_t options) {
  if (!currentDomain || !sameHost(link.host, item.url().host)) {
    if (!(options & save_options::kFollowExternal) || !link.host) return nullptr;
    return findDomain(extractor.store.cacheRoot, link.host);
  }
  return (options & save_options::kFollowInternal) ? currentDomain : nullptr;
}

// Whether the item at `index` is the only one of its URL: the operands may
// add two documents whose URLs differ only in case, and which of those a
// search finds depends on what lies around them then.
bool isOnlyItemOfItsUrl(const ItemArray& items, int32_t index) {
  const char* name = items.at(index)->name();
  return (index == 0 || compareNoCase(items.at(index - 1)->name(), name) != 0) &&
         (index + 1 >= items.count() || compareNoCase(items.at(index + 1)->name(), name) != 0);
}

}  // namespace

SaveItem* findLinkTarget(Extractor* extractor, const SaveItem& item, Domain* currentDomain, const ParsedUrl& link,
                         uint32_t options) {
  Domain* domain = domainOfLink(*extractor, item, currentDomain, link, options);
  if (!domain) return nullptr;
  char key[kKeyCapacity];
  Document* document = nullptr;
  int32_t index;
  int32_t length = formatUrl(link, key, kKeyCapacity, url_part::kAllButFragment);
  bool keyed = length < kKeyCapacity - 1;
  SaveItem* target = nullptr;
  if (keyed && extractor->resolvedLinks.find(domain, key, static_cast<size_t>(length), &target)) return target;
  if (keyed && findKeyPastSharedPrefix(*domain, key, &index) && !isGone(*domain->document(index))) {
    document = domain->document(index);
  } else {
    document = bestMatch(extractor, *domain, link);
  }
  if (!document) {
    // No document: the same key finds none again. (A failed best match
    // has failed the extractor, which ends the job.)
    if (keyed && !extractor->failed) extractor->resolvedLinks.remember(domain, key, static_cast<size_t>(length), nullptr);
    return nullptr;
  }
  bool only = true;
  if (findKeyPastSharedPrefix(extractor->items, document->name(), &index)) {
    target = static_cast<SaveItem*>(extractor->items.at(index));
    only = isOnlyItemOfItsUrl(extractor->items, index);
  } else {
    index = addDocument(extractor, document);
    if (index >= 0) target = static_cast<SaveItem*>(extractor->items.at(index));
  }
  if (target && keyed && only) extractor->resolvedLinks.remember(domain, key, static_cast<size_t>(length), target);
  return target;
}
