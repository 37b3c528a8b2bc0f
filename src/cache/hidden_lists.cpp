/*
 * Keeps two records of what is hidden in step: the store's name lists, which last between runs,
 * and the kHidden flag on the domains and documents now in the cache tree. Reading fills the lists
 * from the INI file, and marking then carries them over to the flags. The hide and unhide commands
 * change both sides at once. Saving goes the other way when the flags are current, making the
 * lists anew from the tree before writing them.
 */
#include "cache/hidden_lists.h"

#include "cache/document_store.h"
#include "cache/ini_list.h"
#include "cache/store_lock.h"

namespace {

constexpr const char* kHostsSection = "Hidden Hosts";
constexpr const char* kFilesSection = "Hidden Files";

bool isHidden(const NamedItem& item) { return (lockedFlags(item) & item_flags::kHidden) != 0; }

// Adds a name once: a sorted list finds it without regard to case.
bool addName(ItemArray* list, const char* name) {
  int32_t index;
  // A name already listed counts as success, so hiding the same thing twice leaves one entry.
  if (list->findKey(name, &index)) return true;
  return list->addText(name) >= 0;
}

// Every entry equal to the name: an INI file edited by hand may hold one
// twice.
void removeName(ItemArray* list, const char* name) {
  while (list->removeKey(name)) continue;
}

// The lists are emptied first, so a failed add leaves them partly filled; the caller must not
// write them then.
bool rebuildListsFromFlags(DocumentStore* store) {
  store->hiddenHosts.removeAll();
  store->hiddenFiles.removeAll();
  const RootFolder& root = store->cacheRoot;
  for (int32_t i = 0; i < root.count(); ++i) {
    const Domain* domain = root.domain(i);
    // A domain left empty by a reload lives until the preparing work ends,
    // but its host has left the cache.
    if (isHidden(*domain) && domain->count() > 0 && store->hiddenHosts.addText(domain->name()) < 0) return false;
    // A document is listed for its own flag, not its host's: a hidden host with three documents,
    // one of them flagged, gives one host name and one file name.
    for (int32_t j = 0; j < domain->count(); ++j) {
      const Document* document = domain->document(j);
      if (isHidden(*document) && store->hiddenFiles.addText(document->name()) < 0) return false;
    }
  }
  return true;
}

}  // namespace

MessageCode readHiddenLists(DocumentStore* store) {
  MessageCode result = readIniList(&store->hiddenHosts, store->hiddenListFile(), kHostsSection);
  if (result != kSuccess) return result;
  return readIniList(&store->hiddenFiles, store->hiddenListFile(), kFilesSection);
}

void markHiddenHosts(DocumentStore* store) {
  for (const NamedItem* host : store->hiddenHosts) {
    Domain* domain = findDomain(store->cacheRoot, host->name());
    // The second argument holds the flags to set, the third those to clear.
    if (domain) changeFlagsLocked(domain, item_flags::kHidden, 0);
  }
}

void markHiddenFiles(DocumentStore* store) {
  for (const NamedItem* url : store->hiddenFiles) {
    Document* document = findDocument(store->cacheRoot, url->name());
    if (document) changeFlagsLocked(document, item_flags::kHidden, 0);
  }
}

bool hideDocument(DocumentStore* store, Document* document) {
  if (isHidden(*document)) return true;
  // The name goes in first because only this step can fail; the flag is then still unchanged.
  if (!addName(&store->hiddenFiles, document->name())) return false;
  changeFlagsLocked(document, item_flags::kHidden, 0);
  return true;
}

void unhideDocument(DocumentStore* store, Document* document) {
  changeFlagsLocked(document, 0, item_flags::kHidden);
  removeName(&store->hiddenFiles, document->name());
}

bool hideDomain(DocumentStore* store, Domain* domain) {
  if (!addName(&store->hiddenHosts, domain->name())) return false;
  changeFlagsLocked(domain, item_flags::kHidden, 0);
  return true;
}

void unhideDomain(DocumentStore* store, Domain* domain) {
  changeFlagsLocked(domain, 0, item_flags::kHidden);
  removeName(&store->hiddenHosts, domain->name());
}

// Walks the whole tree instead of looking up the listed names, so a flag whose name is missing
// from the lists is cleared too.
void unhideAll(DocumentStore* store) {
  store->hiddenHosts.removeAll();
  store->hiddenFiles.removeAll();
  const RootFolder& root = store->cacheRoot;
  for (int32_t i = 0; i < root.count(); ++i) {
    Domain* domain = root.domain(i);
    changeFlagsLocked(domain, 0, item_flags::kHidden);
    for (int32_t j = 0; j < domain->count(); ++j) changeFlagsLocked(domain->document(j), 0, item_flags::kHidden);
  }
}

MessageCode saveHiddenLists(DocumentStore* store) {
  if (store->status() != 0) return store->status();
  // Failure returns before either section is written.
  if (store->hiddenFlagsCurrent && !rebuildListsFromFlags(store)) return kOutOfMemory;
  writeIniList(store->hiddenHosts, store->hiddenListFile(), kHostsSection);
  writeIniList(store->hiddenFiles, store->hiddenListFile(), kFilesSection);
  return kSuccess;
}
