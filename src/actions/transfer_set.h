#pragma once
#include <stdint.h>

class DocumentStore;
class ItemArray;

// The documents handed to the shell by Copy, a drag or Send To, as what the
// receiver needs of them: each cache file's full path, the readable name
// under which the receiver stores its copy, and its name relative to the
// cache directory. Everything is copied when the set is made, because the
// clipboard may render it long after a reload of the cache has destroyed
// the documents.
//
// The readable names are the documents' suggested file names, made unique
// within the set without regard to case (" (1)", " (2)" ... before the
// extension), so that two documents never arrive under one name.
class TransferSet {
 public:
  ~TransferSet();
  TransferSet(const TransferSet&) = delete;
  TransferSet& operator=(const TransferSet&) = delete;

  int32_t count() const { return count_; }
  const char* cacheDirectory() const { return cacheDirectory_; }
  const char* path(int32_t index) const { return entries_[index].path; }
  const char* targetName(int32_t index) const { return entries_[index].targetName; }
  const char* localFileName(int32_t index) const { return entries_[index].localFileName; }

 private:
  friend TransferSet* createTransferSet(const DocumentStore& store, const ItemArray& documents);
  TransferSet() = default;
  struct Entry {
    char* path;
    char* targetName;
    char* localFileName;
  };
  char* cacheDirectory_ = nullptr;
  Entry* entries_ = nullptr;
  int32_t count_ = 0;
};

// A set of the documents of the list (of Documents of the store), in its
// order, that still have their cache file: documents marked Deleted are
// left out, and so is a document whose local file name would lead outside
// the cache directory or whose path does not fit. Null when none is left or
// memory ran out.
TransferSet* createTransferSet(const DocumentStore& store, const ItemArray& documents);
