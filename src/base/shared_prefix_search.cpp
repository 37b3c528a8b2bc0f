#include "base/shared_prefix_search.h"

#include <stddef.h>

#include "base/item_array.h"
#include "platform/platform.h"

bool findKeyPastSharedPrefix(const ItemArray& items, const char* key, int32_t* index) {
  const unsigned char* fold = platform::collationFoldTable();
  if (!fold || !key || !items.isSorted()) return items.findKey(key, index);
  const unsigned char* wanted = reinterpret_cast<const unsigned char*>(key);
  int32_t low = 0, high = items.count();
  // The bytes the key shares with the item before `low` and with the item
  // at `high` (none where there is no such item).
  size_t sharedBelow = 0, sharedAbove = 0;
  while (low < high) {
    int32_t middle = low + (high - low) / 2;
    const unsigned char* name = reinterpret_cast<const unsigned char*>(items.at(middle)->name());
    size_t i = sharedBelow < sharedAbove ? sharedBelow : sharedAbove;
    while (wanted[i] && fold[name[i]] == fold[wanted[i]]) ++i;
    int difference = fold[name[i]] - fold[wanted[i]];
    if (difference == 0) {
      *index = middle;
      return true;
    }
    if (difference < 0) {
      low = middle + 1;
      sharedBelow = i;
    } else {
      high = middle;
      sharedAbove = i;
    }
  }
  *index = low;
  return false;
}

int32_t addPastSharedPrefix(ItemArray* items, NamedItem* item) {
  const unsigned char* fold = platform::collationFoldTable();
  if (!fold || !item || !items->isSorted()) return items->add(item);
  const unsigned char* wanted = reinterpret_cast<const unsigned char*>(item->name());
  int32_t low = 0, high = items->count();
  size_t sharedBelow = 0, sharedAbove = 0;
  while (low < high) {
    int32_t middle = low + (high - low) / 2;
    const unsigned char* name = reinterpret_cast<const unsigned char*>(items->at(middle)->name());
    size_t i = sharedBelow < sharedAbove ? sharedBelow : sharedAbove;
    while (wanted[i] && fold[name[i]] == fold[wanted[i]]) ++i;
    if (fold[name[i]] <= fold[wanted[i]]) {
      low = middle + 1;
      sharedBelow = i;
    } else {
      high = middle;
      sharedAbove = i;
    }
  }
  return items->insertAt(low, item);
}
