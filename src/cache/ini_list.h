#pragma once
#include "base/item_array.h"

// Lists of strings kept in one section of an INI file as the keys "F0",
// "F1", ... without gaps. A bare file name follows the system's rule for
// profile files (the Windows directory).

// Empties the list and reads the keys from F0 on up to the first missing
// or empty one; entries over 519 characters are cut. 0, or -1 when an
// entry could not be added to the list.
int32_t readIniList(ItemArray* list, const char* file, const char* section);

// Replaces the section by the list's strings in list order. Failures are
// ignored; the result is 0.
int32_t writeIniList(const ItemArray& list, const char* file, const char* section);
