/*
 * Copies what a transfer needs out of the documents into a set that owns its texts. Creation goes
 * through the list once, passing over unusable documents and giving each remaining one a name not
 * yet used in the set. Any allocation failure discards the whole set.
 */
#include "actions/transfer_set.h"

#include <new>

#include "base/item_array.h"
#include "cache/document.h"
#include "cache/document_names.h"
#include "cache/document_store.h"
#include "cache/store_lock.h"
#include "extract/file_helpers.h"
#include "format/string_helpers.h"

namespace {

// The document's readable name, made unique in the set of names given out
// so far, which gains it. False when memory ran out.
bool claimTargetName(const Document& document, ItemArray* given, char* name) {
  char suggested[kSuggestedNameCapacity];
  suggestFileName(document, suggested, false);
  int32_t index;
  if (given->findKey(suggested, &index)) {
    uniqueName(suggested, *given, false, name, kSuggestedNameCapacity);
  } else {
    copyBounded(name, suggested, kSuggestedNameCapacity);
  }
  // The name actually given is recorded, so that later documents are compared with it and not with
  // the suggestion it came from.
  return given->addText(name) >= 0;
}

}  // namespace

TransferSet::~TransferSet() {
  // Stops at count_, since the array has room for the whole list and the entries beyond were never
  // filled.
  for (int32_t i = 0; i < count_; ++i) {
    releaseText(entries_[i].path);
    releaseText(entries_[i].targetName);
    releaseText(entries_[i].localFileName);
  }
  delete[] entries_;
  releaseText(cacheDirectory_);
}

TransferSet* createTransferSet(const DocumentStore& store, const ItemArray& documents) {
  int32_t count = documents.count();
  if (count <= 0) return nullptr;
  TransferSet* set = new (std::nothrow) TransferSet;
  if (!set) return nullptr;
  set->entries_ = new (std::nothrow) TransferSet::Entry[count];
  set->cacheDirectory_ = duplicateOrEmpty(store.cacheDirectory());
  ItemArray given(nullptr, 10, 10, {true, true, false});
  bool made = set->entries_ && set->cacheDirectory_ && given.status() == 0;
  for (int32_t i = 0; made && i < count; ++i) {
    const Document& document = *static_cast<const Document*>(documents.at(i));
    char path[kDocumentPathCapacity];
    // A skipped document does not advance count_, so the entries stay contiguous even when the
    // list's index runs ahead.
    if ((lockedFlags(document) & item_flags::kDeleted) || !documentPath(store, document, path)) continue;
    char name[kSuggestedNameCapacity];
    made = claimTargetName(document, &given, name);
    TransferSet::Entry& entry = set->entries_[set->count_];
    entry = {duplicateOrEmpty(path), made ? duplicateOrEmpty(name) : nullptr,
             duplicateOrEmpty(document.localFileName())};
    // Counted before its texts are checked: if one could not be allocated, the destructor still
    // releases the others.
    ++set->count_;
    made = made && entry.path && entry.targetName && entry.localFileName;
  }
  if (!made || set->count_ == 0) {
    delete set;
    return nullptr;
  }
  return set;
}
