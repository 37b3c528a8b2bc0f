#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string.h>

class Domain;

// The documents of one domain by the file part of their URLs, for the best
// match of a link that names no cached document exactly. Only a document
// whose file is the link's file, the last segment of the link's path, a
// default document ("index.htm...") or absent can match well enough
// (compareUrls), so a search looks at those few instead of the whole
// domain. Built once per domain and job; the domain must not change
// meanwhile.
class DomainFiles {
 public:
  ~DomainFiles();
  DomainFiles(const DomainFiles&) = delete;
  DomainFiles& operator=(const DomainFiles&) = delete;

  // Null when memory ran out. Runs the message pump every 20 documents.
  static DomainFiles* build(const Domain& domain);

  // Calls `visit` with the index of every document that may match a link
  // with this file and path, once each and in the domain's order, until it
  // answers false. Absent texts are null.
  template <typename Visit>
  void forEachCandidate(const char* file, const char* path, Visit visit) const;

 private:
  DomainFiles() = default;
  // The documents whose file is this text (of this length), in order.
  int32_t firstWithFile(const char* text, size_t length) const;
  int32_t nextWithFile(int32_t index, const char* text, size_t length) const;

  const Domain* domain_ = nullptr;
  int32_t count_ = 0;
  uint32_t mask_ = 0;
  int32_t* heads_ = nullptr;     // a bucket's first document, -1 for none
  int32_t* next_ = nullptr;      // the next document of the same bucket
  uint32_t* hashes_ = nullptr;   // of each document's lowered file, 0 for none
  int32_t* defaults_ = nullptr;  // documents without a file or with a default one
  int32_t defaultCount_ = 0;
};

// The indexes of the domains a job has searched, by domain.
class DomainFileIndexes {
 public:
  DomainFileIndexes() = default;
  ~DomainFileIndexes();
  DomainFileIndexes(const DomainFileIndexes&) = delete;
  DomainFileIndexes& operator=(const DomainFileIndexes&) = delete;

  // The domain's index, built on first use; null when memory ran out.
  const DomainFiles* of(const Domain& domain);

 private:
  struct Slot {
    const Domain* domain;
    DomainFiles* files;
  };
  Slot* slots_ = nullptr;
  uint32_t capacity_ = 0;  // a power of two, or 0
  uint32_t used_ = 0;
};

template <typename Visit>
void DomainFiles::forEachCandidate(const char* file, const char* path, Visit visit) const {
  size_t fileLength = file ? strlen(file) : 0;
  // The last segment of the path: what the file of a document whose path
  // is the link's shorter by one segment must be.
  size_t pathLength = path ? strlen(path) : 0;
  size_t segmentStart = pathLength > 0 ? pathLength - 1 : 0;
  while (segmentStart > 0 && path[segmentStart - 1] != '/' && path[segmentStart - 1] != '\\') --segmentStart;
  const char* segment = pathLength > 1 ? path + segmentStart : nullptr;
  size_t segmentLength = segment ? pathLength - 1 - segmentStart : 0;
  // Three lists in the domain's order, merged.
  int32_t a = fileLength ? firstWithFile(file, fileLength) : -1;
  int32_t b = segmentLength ? firstWithFile(segment, segmentLength) : -1;
  int32_t d = 0;
  for (;;) {
    int32_t c = d < defaultCount_ ? defaults_[d] : -1;
    int32_t least = a;
    if (b >= 0 && (least < 0 || b < least)) least = b;
    if (c >= 0 && (least < 0 || c < least)) least = c;
    if (least < 0) return;
    if (!visit(least)) return;
    if (a == least) a = nextWithFile(a, file, fileLength);
    if (b == least) b = nextWithFile(b, segment, segmentLength);
    if (c == least) ++d;
  }
}
