/*
 * Keeps an array of item pointers whose behaviour follows the options fixed at construction.
 * Additions choose a position, by upperBound in a sorted list or at the end otherwise, and pass
 * through insertAt, which makes room through grow and reserve. Removals pass through detachAt, and
 * removeAt then deletes the item if the list owns it. Binary search is valid only while the items
 * are in compareItems order, so a sorted list filled by insertAt has to be sorted before it is
 * searched.
 */
#include "base/item_array.h"

#include <string.h>

#include <new>

#include "base/name_sort.h"
#include "format/string_helpers.h"

ItemArray::ItemArray(const char* name, int32_t capacity, int32_t step, Options options)
    : NamedItem(name), items_(nullptr), count_(0), capacity_(0), step_(step > 0 ? step : 1), options_(options) {
  // A failed allocation leaves capacity_ at 0 and reports -1 through the status, so the creator
  // has to check the status after construction.
  if (capacity > 0) {
    items_ = new (std::nothrow) NamedItem*[capacity];
    if (items_) {
      capacity_ = capacity;
    } else {
      setStatus(-1);
    }
  }
}

ItemArray::~ItemArray() {
  removeAll();
  delete[] items_;
}

int ItemArray::compareItems(const NamedItem* a, const NamedItem* b) const {
  return compareNoCase(a->name(), b->name());
}

int ItemArray::compareKey(const NamedItem* item, const char* key) const { return compareNoCase(item->name(), key); }

namespace {

// One search for both kinds of key: binary in a sorted list, linear
// otherwise. `compare` answers how an item compares with the key.
template <typename Compare>
bool searchItems(NamedItem* const* items, int32_t count, bool sorted, Compare compare, int32_t* index) {
  // The binary search keeps the key's place within [low, high]. Among equal items it returns
  // whichever one it meets first, not necessarily the first in the list.
  if (sorted) {
    int32_t low = 0, high = count;
    while (low < high) {
      int32_t middle = low + (high - low) / 2;
      int c = compare(items[middle]);
      if (c == 0) {
        *index = middle;
        return true;
      }
      // compare puts the item on the left, so a negative result means that the item precedes the
      // key and the search goes on to its right.
      if (c < 0) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    *index = low;
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (compare(items[i]) == 0) {
      *index = i;
      return true;
    }
  }
  *index = count;
  return false;
}

}  // namespace

bool ItemArray::find(const NamedItem* item, int32_t* index) const {
  return searchItems(
      items_, count_, options_.sorted, [this, item](const NamedItem* other) { return compareItems(other, item); },
      index);
}

bool ItemArray::findKey(const char* key, int32_t* index) const {
  return searchItems(
      items_, count_, options_.sorted, [this, key](const NamedItem* other) { return compareKey(other, key); }, index);
}

// Items equal to the given one also move low up, so the result lies just past the last of them:
// for names a, b, b, c and a new b it is 3.
int32_t ItemArray::upperBound(const NamedItem* item) const {
  int32_t low = 0, high = count_;
  while (low < high) {
    int32_t middle = low + (high - low) / 2;
    if (compareItems(items_[middle], item) <= 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

// The growth step stays the smallest growth, but the array at least doubles,
// so that filling a list of n items costs O(n) copies, not O(n^2 / step).
bool ItemArray::grow() {
  // With a step of 10 an empty list grows to 10, then 20, then 40. Where doubling would overflow,
  // only the step is added, and growth fails if even that does not fit.
  int32_t growth = capacity_ > step_ ? capacity_ : step_;
  if (capacity_ > INT32_MAX / 2) growth = step_;
  if (growth > INT32_MAX - capacity_) return false;
  return reserve(capacity_ + growth);
}

bool ItemArray::reserve(int32_t room) {
  // A request below the count is raised to it, so reserve can trim unused room but never drops an
  // item.
  if (room < count_) room = count_;
  if (room == capacity_) return true;
  if (room == 0) {
    delete[] items_;
    items_ = nullptr;
    capacity_ = 0;
    return true;
  }
  NamedItem** grown = new (std::nothrow) NamedItem*[room];
  // The old array is released only after the new one exists, so a failure leaves the list
  // unchanged.
  if (!grown) return false;
  if (count_) memcpy(grown, items_, sizeof(NamedItem*) * count_);
  delete[] items_;
  items_ = grown;
  capacity_ = room;
  return true;
}

int32_t ItemArray::insertAt(int32_t position, NamedItem* item) {
  // A position equal to the count is allowed and appends. The order is not checked here, even in a
  // sorted list.
  if (!item || position < 0 || position > count_) return -1;
  if (count_ == capacity_ && !grow()) return -1;
  memmove(items_ + position + 1, items_ + position, sizeof(NamedItem*) * (count_ - position));
  items_[position] = item;
  ++count_;
  return position;
}

int32_t ItemArray::add(NamedItem* item) {
  if (!item) return -1;
  return insertAt(options_.sorted ? upperBound(item) : count_, item);
}

int32_t ItemArray::addText(const char* text) {
  NamedItem* item = new (std::nothrow) NamedItem(text);
  if (!item) return -1;
  if (item->status() != 0) {
    delete item;
    return -1;
  }
  int32_t position = add(item);
  if (position < 0) delete item;
  return position;
}

// The item is not deleted even in an owning list: the caller takes it over.
NamedItem* ItemArray::detachAt(int32_t position) {
  if (position < 0 || position >= count_) return nullptr;
  NamedItem* item = items_[position];
  --count_;
  // count_ is already lowered, so it gives the number of pointers behind the gap: removing
  // position 1 of 5 moves 4 - 1 = 3.
  memmove(items_ + position, items_ + position + 1, sizeof(NamedItem*) * (count_ - position));
  return item;
}

int32_t ItemArray::removeAt(int32_t position) {
  NamedItem* item = detachAt(position);
  if (!item) return -1;
  if (options_.owning) delete item;
  return position;
}

bool ItemArray::removeKey(const char* key) {
  int32_t index;
  if (!findKey(key, &index)) return false;
  return removeAt(index) >= 0;
}

// Looks for this very object by its address, where find accepts any item that compares equal. The
// scan is linear in sorted lists too.
int32_t ItemArray::indexOf(const NamedItem* item) const {
  for (int32_t i = 0; i < count_; ++i) {
    if (items_[i] == item) return i;
  }
  return -1;
}

// Items go from the back, so no removal has to shift others. The array keeps its capacity for
// refilling.
void ItemArray::removeAll() {
  while (count_ > 0) removeAt(count_ - 1);
}

// Empties the inner lists but keeps them in this one. The casts in the nested operations are
// unchecked and rely on the nested option being set only where all items are ItemArrays.
void ItemArray::removeAllNested() {
  if (!options_.nested) return;
  for (int32_t i = 0; i < count_; ++i) static_cast<ItemArray*>(items_[i])->removeAll();
}

int32_t ItemArray::countNested() const {
  if (!options_.nested) return 0;
  int32_t total = 0;
  for (int32_t i = 0; i < count_; ++i) total += static_cast<const ItemArray*>(items_[i])->count();
  return total;
}

void ItemArray::forEachNested(ItemVisitor visitor, void* user) const {
  if (!options_.nested) return;
  for (int32_t i = 0; i < count_; ++i) static_cast<const ItemArray*>(items_[i])->forEach(visitor, user);
}

void ItemArray::forEach(ItemVisitor visitor, void* user) const {
  for (int32_t i = 0; i < count_; ++i) visitor(items_[i], user);
}

void ItemArray::mergeRuns(NamedItem** from, NamedItem** to, int32_t width) {
  for (int32_t start = 0; start < count_; start += 2 * width) {
    // Both ends are cut to the count: with 5 items and width 2 the second round has start 4,
    // middle 5 and stop 5, so the lone last item is just copied.
    int32_t middle = start + width < count_ ? start + width : count_;
    int32_t stop = middle + width < count_ ? middle + width : count_;
    int32_t left = start, right = middle, out = start;
    while (left < middle && right < stop) {
      // The right item goes first only if it is strictly smaller. On a tie the left one wins,
      // which keeps the sort stable.
      to[out++] = compareItems(from[right], from[left]) < 0 ? from[right++] : from[left++];
    }
    while (left < middle) to[out++] = from[left++];
    while (right < stop) to[out++] = from[right++];
  }
}

void ItemArray::sortStable() {
  if (count_ < 2) return;
  NamedItem** spare = new (std::nothrow) NamedItem*[count_];
  if (!spare) {
    // Without room for a merge, an insertion sort in place.
    for (int32_t i = 1; i < count_; ++i) {
      NamedItem* item = items_[i];
      int32_t j = i;
      // The strict comparison stops at an equal item, so this path is stable as well.
      for (; j > 0 && compareItems(items_[j - 1], item) > 0; --j) items_[j] = items_[j - 1];
      items_[j] = item;
    }
    return;
  }
  NamedItem** from = items_;
  NamedItem** to = spare;
  for (int32_t width = 1; width < count_; width *= 2) {
    mergeRuns(from, to, width);
    NamedItem** swap = from;
    from = to;
    to = swap;
  }
  // The arrays swap roles after each pass, so the result may end in the spare one: 5 items take
  // three passes (widths 1, 2, 4) and are copied back, 4 items take two and are already in place.
  if (from != items_) memcpy(items_, from, sizeof(NamedItem*) * count_);
  delete[] spare;
}

bool ItemArray::sortStableByName() {
  if (count_ < 2) return false;
  NameSortResult result = sortItemsByName(
      items_, count_,
      [](const NamedItem* a, const NamedItem* b, const void* list) {
        // The list itself travels as the user pointer, so the comparison reaches the virtual
        // compareItems.
        return static_cast<const ItemArray*>(list)->compareItems(a, b);
      },
      this);
  // NotSorted leaves the items in their first order, so the merge sort still keeps equal items in
  // that order.
  if (result == NameSortResult::NotSorted) {
    sortStable();
    return true;
  }
  return result == NameSortResult::SortedWithEqualNames;
}
