#pragma once
#include <stdint.h>

#include <vector>

#include "cache_entry.h"

// A large, realistic and deterministic cache for benchmarks: `count`
// entries over `hosts` hosts (a few busy hosts and many quiet ones), HTML
// pages with titles that link to each other, to their images and to pages
// that are not in the cache, images and a few other types. The pages are
// small, or with `fullPages` as large as real pages (see page_text.h), and
// so are the plain texts.
std::vector<CacheEntry> generateEntries(uint32_t count, uint32_t hosts, uint64_t seed, bool fullPages = false);

// Gives every entry the record format `version` (3, 4 or 5), or with 0 one
// of the three at random, as an index holds after browser upgrades. The
// entries themselves stay as generateEntries made them.
void setRecordVersions(std::vector<CacheEntry>& entries, uint32_t version, uint64_t seed);
