#pragma once
#include <stdint.h>

#include "base/item_array.h"

// The store's MIME types: a list in order of first appearance, whose
// position is a document's type number (the six built-in types first), and
// beside it an index that finds a type by a hash of its name, exactly as
// spelt and folded as the collation folds it. A damaged or hostile index may
// hold tens of thousands of distinct types; searching the list for each
// entry made loading quadratic in their number.
//
// While a reading files its entries, a type met for the first time waits
// for a document that keeps it: entries whose cache file is missing, or that
// lose to a duplicate URL, must not shift the numbers of the types after
// theirs. A waiting type has no number yet; the documents of the reading
// that have it carry a provisional one (negative), which tells the order in
// which they were read and, through that, their type. settleIndexEntries
// notes the documents it keeps and then numbers the waiting types in the
// order of their first kept document.
class TypeList {
 public:
  TypeList();
  ~TypeList();
  TypeList(const TypeList&) = delete;
  TypeList& operator=(const TypeList&) = delete;

  // 0, or -1 when the list could not be made.
  int32_t status() const { return types_.status(); }
  int32_t count() const { return types_.count(); }
  NamedItem* at(int32_t number) const { return types_.at(number); }

  // How a type met in an index entry is numbered.
  enum class Numbering { AtOnce, WhenKept };
  struct Type {
    const char* name;  // the list's text, valid as long as the list
    int32_t number;    // negative: provisional, for a waiting type
  };
  // The type that compares equal to `type` without regard to case, added
  // when there is none: numbered at once, or waiting. A waiting type found
  // AtOnce is numbered then. False when memory ran out.
  bool find(const char* type, Numbering numbering, Type* found);

  // A document of a reading that is kept, by its type number (nothing
  // happens for a number that is not provisional).
  void noteKept(int32_t provisional);
  // Numbers the waiting types that a kept document has, in the order in
  // which those documents were read, and forgets the others. Cannot fail:
  // the room was taken when the types came.
  void numberWaitingTypes();
  // The number that a document's provisional number stands for now, -1 for
  // a type that no kept document had; until endReading. Other numbers stay.
  int32_t settledNumber(int32_t provisional) const;
  // Forgets the waiting types of the reading.
  void endReading();

 private:
  struct Waiting {
    NamedItem* item;
    uint32_t exactHash;
    uint32_t foldedHash;
    int32_t firstKept;  // the earliest read order of a kept document
    int32_t number;     // once numbered; -1 when forgotten
  };
  // The name beside the reference, so that a probe reads the slot and the
  // text only; a lookup of the list's own text matches by its address.
  struct Slot {
    uint32_t hash;
    int32_t ref;  // a number, or -1 - the index of a waiting type; kEmpty
    const char* name;
  };
  static constexpr int32_t kEmpty = INT32_MIN;

  const char* nameOf(int32_t ref) const;
  int32_t probe(const Slot* table, uint32_t hash, const char* type, bool exact) const;
  void insert(Slot* table, uint32_t hash, int32_t ref);
  bool makeRoom();
  bool reserveNumbers(int32_t more);
  void rebuild();
  bool addWaiting(const char* type, uint32_t exactHash, uint32_t foldedHash, Type* found);
  bool addNumbered(const char* type, uint32_t exactHash, uint32_t foldedHash, Type* found);
  void appendWaiting(Waiting* waiting);
  bool readWaiting(int32_t index, Type* found);

  ItemArray types_;
  struct Hashes {
    uint32_t exact;
    uint32_t folded;
  };
  // The hashes of each numbered type, by number.
  Hashes* hashes_ = nullptr;
  int32_t hashCapacity_ = 0;
  Waiting* waiting_ = nullptr;
  int32_t waitingCount_ = 0;
  int32_t waitingCapacity_ = 0;
  // The waiting type of each document of the reading that had one, in the
  // order read: a provisional number is -1 - the position here.
  int32_t* readTypes_ = nullptr;
  int32_t readCount_ = 0;
  int32_t readCapacity_ = 0;
  // Two open-addressing tables of the same size, at most half full: by the
  // exact spelling (the usual case: the browser writes a type as the server
  // sent it) and by the folded name, which the collation decides.
  Slot* exact_ = nullptr;
  Slot* folded_ = nullptr;
  uint32_t mask_ = 0;
  int32_t used_ = 0;
};

// The hash that the folded index uses: texts that compare equal without
// regard to case hash alike. Exposed for the tests.
uint32_t foldedTypeHash(const char* type);
