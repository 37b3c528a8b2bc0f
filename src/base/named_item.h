#pragma once
#include <stdint.h>

// The base record of every object kept in lists. Objects are built in place
// and then validated: a status other than 0 after construction means the
// object is unusable and its creator destroys it and passes the status on
// (-1 is out of memory).
class NamedItem {
 public:
  explicit NamedItem(const char* name);
  virtual ~NamedItem();
  NamedItem(const NamedItem&) = delete;
  NamedItem& operator=(const NamedItem&) = delete;

  // Never null: an absent name is stored as the empty text.
  const char* name() const { return name_ ? name_ : ""; }
  char* mutableName() { return name_; }
  // Replaces the name by a copy; keeps the old one when memory runs out.
  bool setName(const char* name);

  int32_t status() const { return status_; }
  void setStatus(int32_t status) { status_ = status; }

  uint32_t flags() const { return flags_; }
  void setFlags(uint32_t flags) { flags_ = flags; }
  void addFlags(uint32_t bits) { flags_ |= bits; }
  void clearFlags(uint32_t bits) { flags_ &= ~bits; }
  bool hasFlags(uint32_t bits) const { return (flags_ & bits) == bits; }

 protected:
  // A name the item does not own: for an item that keeps its name in
  // storage of its own, which must hold the text as long as the item lives
  // (or until a setName).
  struct BorrowedText {
    char* text;
  };
  explicit NamedItem(BorrowedText borrowed);

 private:
  char* name_;
  int32_t status_;
  uint32_t flags_;
  bool ownsName_ = true;
};

// Bits of the flags word of documents and folders.
namespace item_flags {
constexpr uint32_t kHidden = 0x1000;
constexpr uint32_t kDeleted = 0x2000;
constexpr uint32_t kHideable = 0x10000;
constexpr uint32_t kNotText = 0x100000;
constexpr uint32_t kNotWeb = 0x200000;
constexpr uint32_t kTitlePending = 0x400000;
constexpr uint32_t kPreparing = 0x1000000;
constexpr uint32_t kPrepared = 0x2000000;
constexpr uint32_t kPreparationMask = 0x3000000;
constexpr uint32_t kListPassMark = 0x4000000;
constexpr uint32_t kKeepInTree = 0x10000000;
// Set on the entries of a folder listing that a Save As job has claimed.
constexpr uint32_t kClaimed = 0x1;
}  // namespace item_flags
