#pragma once
#include <stddef.h>
#include <stdint.h>

class Domain;
class SaveItem;

// Where the links of a job led, by the domain a link was looked up in and
// its key (the URL without its fragment): to an item, or to no document of
// the domain. The pages of a site link to the same few documents again and
// again: a key met before leads to the same document and so to the same
// item, found here by a hash of its bytes instead of two searches by
// halving that compare without regard to case (and, for a link to no
// document, a search for the best match). A link to a document that was
// not added (skipped) is not kept, so that it is looked for, and asked
// about, again. The domains must not change during the job.
class ResolvedLinks {
 public:
  ResolvedLinks() = default;
  ~ResolvedLinks();
  ResolvedLinks(const ResolvedLinks&) = delete;
  ResolvedLinks& operator=(const ResolvedLinks&) = delete;

  // Whether the key was met in that domain; *item is where it led then,
  // null for no document.
  bool find(const Domain* domain, const char* key, size_t length, SaveItem** item) const;
  // When memory runs out the key is not kept: it is looked for again.
  void remember(const Domain* domain, const char* key, size_t length, SaveItem* item);

 private:
  struct Slot {
    uint32_t hash;
    uint32_t length;
    const Domain* domain;
    char* key;  // null for a free slot
    SaveItem* item;
  };
  bool grow();

  Slot* slots_ = nullptr;
  uint32_t capacity_ = 0;  // a power of two, or 0
  uint32_t used_ = 0;
};
