#include "base/shared_prefix_search.h"

#include <stddef.h>

#include "base/item_array.h"
#include "platform/platform.h"

namespace {

const unsigned char* nameAt(const ItemArray& items, int32_t index) {
  return reinterpret_cast<const unsigned char*>(items.at(index)->name());
}

// How many leading bytes of the name fold as those of the key do.
size_t sharedHead(const unsigned char* fold, const unsigned char* name, const unsigned char* key) {
  size_t i = 0;
  while (key[i] && fold[name[i]] == fold[key[i]]) ++i;
  return i;
}

// What every item of a non-empty list shares with the key: the head shared
// by the first and the last, between which all the others lie. Before the
// halving has a bound on each side, this spares comparing the site's head
// again at every step.
size_t sharedByAll(const ItemArray& items, const unsigned char* fold, const unsigned char* key) {
  size_t first = sharedHead(fold, nameAt(items, 0), key);
  size_t last = sharedHead(fold, nameAt(items, items.count() - 1), key);
  return first < last ? first : last;
}

}  // namespace

bool findKeyPastSharedPrefix(const ItemArray& items, const char* key, int32_t* index) {
  const unsigned char* fold = platform::collationFoldTable();
  if (!fold || !key || !items.isSorted()) return items.findKey(key, index);
  const unsigned char* wanted = reinterpret_cast<const unsigned char*>(key);
  int32_t low = 0, high = items.count();
  // The bytes the key shares with the item before `low` and with the item
  // at `high`; where there is no such item, what all the items share.
  size_t sharedBelow = high > 0 ? sharedByAll(items, fold, wanted) : 0, sharedAbove = sharedBelow;
  while (low < high) {
    int32_t middle = low + (high - low) / 2;
    const unsigned char* name = nameAt(items, middle);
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
  size_t sharedBelow = high > 0 ? sharedByAll(*items, fold, wanted) : 0, sharedAbove = sharedBelow;
  while (low < high) {
    int32_t middle = low + (high - low) / 2;
    const unsigned char* name = nameAt(*items, middle);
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
