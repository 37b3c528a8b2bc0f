#pragma once
#include <string>
#include <vector>

#include "cache_entry.h"

// Writes the leftovers into the index the library has written and closed
// (pages of `pageSize` bytes, offset tables big-endian when `bigEndian`).
// False, with a message on stderr, when an entry's page is not found or its
// gap has no room for the copy.
bool writeLeftovers(const std::string& indexPath, const std::vector<Leftover>& leftovers, uint32_t pageSize,
                    bool bigEndian);
