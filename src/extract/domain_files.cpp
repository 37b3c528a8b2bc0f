/*
 * Finds the documents of a domain by the file part of their URLs, without regard to case.
 * DomainFiles::build goes over the documents once and makes a hash table, whose buckets are chains
 * of document indexes, and a list of default files; firstWithFile and nextWithFile then walk one
 * chain. DomainFileIndexes builds such an index when a domain is first asked for, and owns it
 * under the domain's address. An index is not updated afterwards, so the domain must stay in place
 * and unchanged while it is used.
 */
#include "extract/domain_files.h"

#include <string.h>

#include <new>

#include "cache/domain.h"
#include "extract/file_helpers.h"
#include "extract/url.h"
#include "platform/platform.h"

namespace {

constexpr int32_t kPumpStride = 20;

// Of the lowered bytes, as compareUrls compares files; never 0.
uint32_t hashFile(const char* text, size_t length, const unsigned char* lower) {
  // FNV-1a in 32 bits. A zero result is turned into 1, as 0 marks a document without a file in
  // hashes_.
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < length; ++i) hash = (hash ^ lower[static_cast<unsigned char>(text[i])]) * 16777619u;
  return hash ? hash : 1;
}

bool sameLowered(const char* a, const char* b, size_t length, const unsigned char* lower) {
  for (size_t i = 0; i < length; ++i) {
    if (lower[static_cast<unsigned char>(a[i])] != lower[static_cast<unsigned char>(b[i])]) return false;
  }
  return true;
}

// A prefix test: "INDEX.HTML" counts as well as "index.htm". The length comes first, so that nine
// bytes are there to compare.
bool isDefaultFile(const char* file, size_t length, const unsigned char* lower) {
  return length == 0 || (length >= 9 && sameLowered(file, "index.htm", 9, lower));
}

}  // namespace

DomainFiles::~DomainFiles() {
  delete[] heads_;
  delete[] next_;
  delete[] hashes_;
  delete[] defaults_;
}

DomainFiles* DomainFiles::build(const Domain& domain) {
  DomainFiles* files = new (std::nothrow) DomainFiles;
  if (!files) return nullptr;
  files->domain_ = &domain;
  int32_t count = files->count_ = domain.count();
  // A power of two, so that a mask picks the bucket, and up to the cap at least twice the count:
  // 100 documents get 256 buckets.
  uint32_t size = 16;
  while (size < static_cast<uint32_t>(count) * 2 && size < (1u << 28)) size *= 2;
  files->mask_ = size - 1;
  files->heads_ = new (std::nothrow) int32_t[size];
  files->next_ = new (std::nothrow) int32_t[count ? count : 1];
  files->hashes_ = new (std::nothrow) uint32_t[count ? count : 1];
  files->defaults_ = new (std::nothrow) int32_t[count ? count : 1];
  // All four allocations are tried before this check, so each pointer is an array or null when the
  // destructor frees it.
  if (!files->heads_ || !files->next_ || !files->hashes_ || !files->defaults_) {
    delete files;
    return nullptr;
  }
  // All bits set is -1, the end of a chain.
  memset(files->heads_, 0xFF, sizeof(int32_t) * size);
  const unsigned char* lower = platform::lowerCaseTable();
  for (int32_t i = 0; i < count; ++i) {
    if (i % kPumpStride == kPumpStride - 1) pumpMessages();
    UrlLandmarks landmarks;
    locateUrlLandmarks(domain.document(i)->name(), &landmarks);
    files->hashes_[i] = landmarks.fileLength ? hashFile(landmarks.file, landmarks.fileLength, lower) : 0;
    if (isDefaultFile(landmarks.file, landmarks.fileLength, lower)) files->defaults_[files->defaultCount_++] = i;
  }
  // Chains in the domain's order: each bucket is filled from its end.
  for (int32_t i = count - 1; i >= 0; --i) {
    if (!files->hashes_[i]) {
      files->next_[i] = -1;
      continue;
    }
    // With documents 2, 5 and 9 in one bucket, 9 goes in first and 2 last, so the chain reads 2,
    // 5, 9, -1.
    int32_t& head = files->heads_[files->hashes_[i] & files->mask_];
    files->next_[i] = head;
    head = i;
  }
  return files;
}

// `index` must be a document from the bucket of the same text, since the walk starts behind it. A
// differing hash rules a document out without parsing its URL; an equal one still needs the texts
// compared.
int32_t DomainFiles::nextWithFile(int32_t index, const char* text, size_t length) const {
  const unsigned char* lower = platform::lowerCaseTable();
  uint32_t hash = hashFile(text, length, lower);
  for (index = next_[index]; index >= 0; index = next_[index]) {
    if (hashes_[index] != hash) continue;
    UrlLandmarks landmarks;
    locateUrlLandmarks(domain_->document(index)->name(), &landmarks);
    if (landmarks.fileLength == length && sameLowered(landmarks.file, text, length, lower)) return index;
  }
  return -1;
}

// Documents without a file are in no chain, so an empty text finds none.
int32_t DomainFiles::firstWithFile(const char* text, size_t length) const {
  const unsigned char* lower = platform::lowerCaseTable();
  int32_t first = heads_[hashFile(text, length, lower) & mask_];
  if (first < 0) return -1;
  UrlLandmarks landmarks;
  locateUrlLandmarks(domain_->document(first)->name(), &landmarks);
  if (landmarks.fileLength == length && sameLowered(landmarks.file, text, length, lower)) return first;
  return nextWithFile(first, text, length);
}

DomainFileIndexes::~DomainFileIndexes() {
  for (uint32_t i = 0; i < capacity_; ++i) delete slots_[i].files;
  delete[] slots_;
}

const DomainFiles* DomainFileIndexes::of(const Domain& domain) {
  uintptr_t key = reinterpret_cast<uintptr_t>(&domain);
  uint32_t start = static_cast<uint32_t>((key >> 4) * 2654435761u);
  // A free slot ends the search, as an insertion would have taken it. With no table yet the loop
  // does not run.
  for (uint32_t probe = 0; probe < capacity_; ++probe) {
    Slot& slot = slots_[(start + probe) & (capacity_ - 1)];
    if (slot.domain == &domain) return slot.files;
    if (!slot.domain) break;
  }
  // At most half the slots are filled, so a probe meets a free one: in 16 slots the eighth domain
  // still fits, the ninth doubles the table.
  if ((used_ + 1) * 2 > capacity_) {
    uint32_t grown = capacity_ ? capacity_ * 2 : 16;
    Slot* bigger = new (std::nothrow) Slot[grown];
    if (!bigger) return nullptr;
    memset(bigger, 0, sizeof(Slot) * grown);
    for (uint32_t i = 0; i < capacity_; ++i) {
      if (!slots_[i].domain) continue;
      // The mask has changed, so each entry is placed anew; only the pointers move, the indexes
      // themselves stay.
      uint32_t at = static_cast<uint32_t>((reinterpret_cast<uintptr_t>(slots_[i].domain) >> 4) * 2654435761u);
      while (bigger[at & (grown - 1)].domain) ++at;
      bigger[at & (grown - 1)] = slots_[i];
    }
    delete[] slots_;
    slots_ = bigger;
    capacity_ = grown;
  }
  // Built only after the table has room, so a failed growth wastes no work. A failed build stores
  // nothing, and the next call tries again.
  DomainFiles* files = DomainFiles::build(domain);
  if (!files) return nullptr;
  uint32_t at = start;
  while (slots_[at & (capacity_ - 1)].domain) ++at;
  slots_[at & (capacity_ - 1)] = Slot{&domain, files};
  ++used_;
  return files;
}
