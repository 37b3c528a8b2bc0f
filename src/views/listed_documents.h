#pragma once
#include <stdint.h>

class Document;

// The documents that have an item in the list, as a set kept beside the
// control: a recount then reads the documents from here instead of asking
// the control for every item. A document with several items is held once
// per item. When memory runs out the set says so and the caller counts
// from the control.
class ListedDocuments {
 public:
  ListedDocuments() = default;
  ~ListedDocuments();
  ListedDocuments(const ListedDocuments&) = delete;
  ListedDocuments& operator=(const ListedDocuments&) = delete;

  void add(const Document* document);
  void remove(const Document* document);
  void clear();
  // False once an addition could not be recorded, until the next clear.
  bool complete() const { return complete_; }
  int32_t count() const { return count_; }

  // Calls the visitor once for each item's document, in no particular order.
  template <typename Visit>
  void forEach(Visit visit) const {
    for (int32_t i = 0; i < capacity_; ++i) {
      for (int32_t k = 0; k < slots_[i].items; ++k) visit(slots_[i].document);
    }
  }

 private:
  struct Slot {
    const Document* document;
    int32_t items;  // 0 for an empty or a vacated slot
    bool used;      // the slot was ever taken: the search goes on past it
  };
  Slot* find(const Document* document) const;
  bool grow();

  Slot* slots_ = nullptr;
  int32_t capacity_ = 0;
  int32_t used_ = 0;
  int32_t count_ = 0;
  bool complete_ = true;
};
