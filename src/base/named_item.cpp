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

NamedItem::NamedItem(AdoptedText adopted) : name_(adopted.block), status_(0), flags_(0) {
  if (!name_) status_ = -1;
}

NamedItem::~NamedItem() { delete[] name_; }

bool NamedItem::setName(const char* name) {
  char* copy = copyText(name);
  if (!copy) return false;
  delete[] name_;
  name_ = copy;
  return true;
}
