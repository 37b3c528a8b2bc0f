/*
 * Keeps a single borrowed store pointer for the whole program and passes calls on to it; with none
 * bound, they do nothing or give a neutral answer.
 */
#include "views/viewed_store.h"

#include "cache/document_store.h"
#include "cache/preparation.h"

namespace {

DocumentStore* boundStore = nullptr;

}  // namespace

void setViewedStore(DocumentStore* store) { boundStore = store; }

DocumentStore* viewedStore() { return boundStore; }

RootFolder* asRootFolder(NamedItem* object) {
  if (!boundStore || !object) return nullptr;
  if (object == &boundStore->cacheRoot) return &boundStore->cacheRoot;
  if (object == &boundStore->searchResults) return &boundStore->searchResults;
  return nullptr;
}

// Without a store there is nothing to prepare, so the domain counts as ready.
bool isDomainPrepared(const Domain& domain) { return !boundStore || isPrepared(*boundStore, &domain); }

void prepareDomainNow(Domain* domain) {
  if (boundStore) prepareDomain(boundStore, domain);
}

void preparePassTakesFirst(Domain* domain) {
  if (boundStore) prepareFirst(boundStore, domain);
}
