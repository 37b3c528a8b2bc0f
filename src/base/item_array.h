#pragma once
#include <stdint.h>

#include "base/named_item.h"

// A growable array of item pointers with three switches fixed at
// construction:
//  - sorted: kept in the order of compareItems and found by binary search;
//    otherwise kept in insertion order and searched linearly;
//  - owning: removing an item destroys it, and so does the destructor;
//  - nested: the items are ItemArrays themselves, which the *Nested
//    operations follow.
// Names compare without regard to case in the system's collation order.
class ItemArray : public NamedItem {
 public:
  struct Options {
    bool sorted = false;
    bool owning = false;
    bool nested = false;
  };
  using ItemVisitor = void (*)(NamedItem* item, void* user);

  ItemArray(const char* name, int32_t capacity, int32_t step, Options options);
  ~ItemArray() override;

  virtual int compareItems(const NamedItem* a, const NamedItem* b) const;
  virtual int compareKey(const NamedItem* item, const char* key) const;

  int32_t count() const { return count_; }
  int32_t capacity() const { return capacity_; }
  NamedItem* at(int32_t index) const { return items_[index]; }
  NamedItem* const* begin() const { return items_; }
  NamedItem* const* end() const { return items_ + count_; }
  bool isSorted() const { return options_.sorted; }
  bool isOwning() const { return options_.owning; }
  bool isNested() const { return options_.nested; }

  // Found or not; index is the position found, or where the item would be
  // inserted (the count, in an unsorted list).
  bool find(const NamedItem* item, int32_t* index) const;
  bool findKey(const char* key, int32_t* index) const;

  // In a sorted list the item goes after the last equal one, so equal items
  // keep the order of addition; otherwise at the end. -1 when no room could
  // be had (the item is then not taken over).
  int32_t add(NamedItem* item);
  // Adds a new text item holding a copy of the text.
  int32_t addText(const char* text);
  int32_t insertAt(int32_t position, NamedItem* item);
  int32_t removeAt(int32_t position);
  NamedItem* detachAt(int32_t position);
  bool removeKey(const char* key);
  int32_t indexOf(const NamedItem* item) const;
  void removeAll();
  bool reserve(int32_t room);
  // Puts the items in the order of compareItems, equal items keeping their
  // order: for a sorted list filled by insertAt at the end in bulk, which
  // costs O(n log n) where sorted additions cost O(n^2).
  void sortStable();
  // The order of sortStable for a list whose compareItems is the base
  // comparison of names, through keys made once per name, so that a
  // comparison neither reaches the item nor the collation again (see
  // sortItemsByName); sortStable where the keys do not serve. True when two
  // of the names may compare equal (always after sortStable), false when
  // none does.
  bool sortStableByName();

  // Nested lists.
  void removeAllNested();
  int32_t countNested() const;
  void forEachNested(ItemVisitor visitor, void* user) const;

  void forEach(ItemVisitor visitor, void* user) const;

 private:
  bool grow();
  void mergeRuns(NamedItem** from, NamedItem** to, int32_t width);
  int32_t upperBound(const NamedItem* item) const;

  NamedItem** items_;
  int32_t count_;
  int32_t capacity_;
  int32_t step_;
  Options options_;
};
