#pragma once
#include <stdint.h>

#include "base/item_array.h"
#include "cache/document.h"

// The documents of one host, sorted by URL without regard to case. Named
// with the host as written in the URL of the first document filed under
// it. Owns its documents exactly when it belongs to the cache root; the
// domains of the Search Results folder only refer to them.
class Domain : public ItemArray {
 public:
  Domain(const char* host, bool ownsDocuments);

  Document* document(int32_t index) const { return static_cast<Document*>(at(index)); }

  uintptr_t treeItem = 0;     // the domain tree's item, 0 when none
  uint32_t latestAccess = 0;  // written by the domain tree before a sort by date
};

// A top-level folder: its domains sorted by host without regard to case.
class RootFolder : public ItemArray {
 public:
  RootFolder(uint32_t nameId, bool domainsOwnDocuments);

  Domain* domain(int32_t index) const { return static_cast<Domain*>(at(index)); }
  bool domainsOwnDocuments() const { return domainsOwnDocuments_; }

  uintptr_t treeItem = 0;
  uint32_t latestAccess = 0;

 private:
  bool domainsOwnDocuments_;
};
