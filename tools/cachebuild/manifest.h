#pragma once
#include <string>
#include <vector>

#include "cache_entry.h"

// Reads a manifest (the format is in README.md). False, with a message
// naming the line on stderr, when the manifest cannot be read or a line is
// wrong.
bool readManifest(const std::string& path, std::vector<CacheEntry>* entries, CacheOptions* options);

// Seconds since 1970 from a number or from "YYYY-MM-DD[THH:MM[:SS]]" (UTC).
bool parseDate(const std::string& text, uint32_t* seconds);
