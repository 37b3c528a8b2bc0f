#pragma once
#include <stddef.h>
#include <stdint.h>

class Domain;

// The domains of one load by the exact spelling of their names, so that
// filing 100,000 entries does not cost a collation binary search each. A
// miss says nothing: the caller then searches the root folder, which also
// finds names that differ only in letter case. Keys are the domains' own
// names and must outlive the index.
class HostIndex {
 public:
  HostIndex() = default;
  ~HostIndex();
  HostIndex(const HostIndex&) = delete;
  HostIndex& operator=(const HostIndex&) = delete;

  Domain* find(const char* host) const;
  // The same for the first `length` bytes of the text (a host inside a URL).
  Domain* find(const char* host, size_t length) const;
  // False when memory ran out (the index then stays as it was).
  bool add(Domain* domain);
  void clear();

 private:
  // The name beside the domain, so that a probe reads one slot and the
  // text, not the domain object too.
  struct Slot {
    uint32_t hash;
    uint32_t length;
    const char* name;
    Domain* domain;
  };
  bool grow();
  Slot* slots_ = nullptr;
  uint32_t capacity_ = 0;  // a power of two, or 0
  uint32_t count_ = 0;
};
