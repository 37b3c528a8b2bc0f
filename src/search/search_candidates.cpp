/*
 * Chooses the documents a content search will read and appends them to the caller's list. Folder,
 * domain and single document go through the same type and deleted-flag test, and false means the
 * list could not grow.
 */
#include "search/search_candidates.h"

#include "cache/document_store.h"
#include "cache/store_lock.h"

namespace {

constexpr int32_t kPageType = 0;
constexpr int32_t kPlainTextType = 1;

bool addDomainCandidates(const Domain& domain, ItemArray* list) {
  for (int32_t i = 0; i < domain.count(); ++i) {
    if (!addDocumentCandidate(domain.document(i), list)) return false;
  }
  return true;
}

}  // namespace

bool isSearchCandidate(const Document& document) {
  int32_t type = document.typeNumber();
  return (type == kPageType || type == kPlainTextType) && !(lockedFlags(document) & item_flags::kDeleted);
}

bool addDocumentCandidate(Document* document, ItemArray* list) {
  // A document that is no candidate counts as success, so the loops stop only when an add fails.
  return !isSearchCandidate(*document) || list->add(document) >= 0;
}

bool addFolderCandidates(NamedItem* folder, ItemArray* list) {
  if (!folder) return true;
  ItemArray* items = static_cast<ItemArray*>(folder);
  // The list grows by ten at a time: room for every document at once.
  int32_t documents = items->isNested() ? items->countNested() : items->count();
  // An upper bound, as non-candidates are counted too: 3 entries and a folder of 40 documents
  // reserve 43.
  if (!list->reserve(list->count() + documents)) return false;
  if (!items->isNested()) return addDomainCandidates(*static_cast<Domain*>(items), list);
  RootFolder* root = static_cast<RootFolder*>(items);
  for (int32_t i = 0; i < root->count(); ++i) {
    if (!addDomainCandidates(*root->domain(i), list)) return false;
  }
  return true;
}
