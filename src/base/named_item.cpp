/*
 * Keeps an item's name either as a heap copy, which it frees, or as borrowed text, which it leaves
 * alone; ownsName_ records which applies.
 */
#include "base/named_item.h"

#include <new>
#include <string.h>

namespace {
char* copyText(const char* text) {
  if (!text) text = "";
  size_t length = strlen(text);
  char* copy = new (std::nothrow) char[length + 1];
  if (copy) memcpy(copy, text, length + 1);
  return copy;
}
}  // namespace

NamedItem::NamedItem(const char* name) : name_(copyText(name)), status_(0), flags_(0) {
  if (!name_) status_ = -1;
}

NamedItem::NamedItem(BorrowedText borrowed) : name_(borrowed.text), status_(0), flags_(0), ownsName_(false) {}

NamedItem::~NamedItem() {
  if (ownsName_) delete[] name_;
}

// The copy is made before the old name is released, so the argument may point into the current
// name.
bool NamedItem::setName(const char* name) {
  char* copy = copyText(name);
  if (!copy) return false;
  if (ownsName_) delete[] name_;
  name_ = copy;
  ownsName_ = true;
  return true;
}
