#pragma once
#include <stdint.h>

#include "base/named_item.h"

// Sorting items by name through keys made once per name: the names lowered
// through the collation's fold table where the collation is that byte order
// (the POSIX side), otherwise the system's sort keys, whose order is then
// checked against the comparison pair by pair. The order is that of a
// stable sort by the comparison: equal names keep their order.
enum class NameSortResult {
  Sorted,
  SortedWithEqualNames,
  // The items are as they were: no keys could be made (out of memory, or
  // none from the system), or the system's keys did not hold.
  NotSorted,
};

// The comparison of names the order must follow; `user` is passed on.
using NameComparison = int (*)(const NamedItem* a, const NamedItem* b, const void* user);

NameSortResult sortItemsByName(NamedItem** items, int32_t count, NameComparison compare, const void* user);
