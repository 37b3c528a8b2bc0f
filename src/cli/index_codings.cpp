#include "cli/index_codings.h"

#include <stdlib.h>
#include <string.h>

#include "base/grown_array.h"
#include "cache/cache_index.h"
#include "cache/document.h"

namespace {

// Entries in the order of URL, file name and last access; equal ones keep
// the order of the index file (the sort compares their places in the text
// block last).
struct Key {
  const char* url;
  const char* file;
  uint32_t lastAccessed;
};

int compareKeys(const Key& a, const Key& b) {
  int order = strcmp(a.url, b.url);
  if (order == 0) order = strcmp(a.file, b.file);
  if (order == 0) order = (a.lastAccessed > b.lastAccessed) - (a.lastAccessed < b.lastAccessed);
  return order;
}

const char* nextText(const char* text) { return text + strlen(text) + 1; }

}  // namespace

IndexCodings::~IndexCodings() {
  delete[] texts_;
  delete[] entries_;
}

bool IndexCodings::take(const IndexRecord& record, char* url, void* user) {
  return static_cast<IndexCodings*>(user)->add(record, url);
}

bool IndexCodings::add(const IndexRecord& record, const char* url) {
  RecordCodings codings;
  readRecordCodings(record, &codings);
  const char* parts[4] = {url, record.localFileName ? record.localFileName : "", codings.encoding, codings.charset};
  int32_t lengths[4];
  int32_t needed = 0;
  for (int i = 0; i < 4; ++i) {
    lengths[i] = static_cast<int32_t>(strlen(parts[i])) + 1;
    needed += lengths[i];
  }
  if (needed > INT32_MAX - textsUsed_ || !growArray(&texts_, textsUsed_, &textsCapacity_, textsUsed_ + needed) ||
      !growArray(&entries_, count_, &capacity_, count_ + 1)) {
    return false;
  }
  entries_[count_++] = Entry{textsUsed_, record.lastAccessed, nullptr, codings.realLength, codings.incomplete};
  char* out = texts_ + textsUsed_;
  for (int i = 0; i < 4; ++i) {
    memcpy(out, parts[i], static_cast<size_t>(lengths[i]));
    out += lengths[i];
  }
  // The store keeps the URL with forward slashes.
  for (char* c = texts_ + textsUsed_; *c; ++c) {
    if (*c == '\\') *c = '/';
  }
  textsUsed_ += needed;
  return true;
}

MessageCode IndexCodings::read(const char* directory) {
  count_ = 0;
  textsUsed_ = 0;
  // The index the console tool reads: FAT.DB, or a Unix cache's index.db.
  MessageCode result = readCacheIndex(directory, take, this, IndexNames::WindowsOrUnix);
  if (result != kSuccess) return result;
  for (int32_t i = 0; i < count_; ++i) entries_[i].url = texts_ + entries_[i].texts;
  qsort(entries_, static_cast<size_t>(count_), sizeof(Entry), [](const void* a, const void* b) {
    const Entry& left = *static_cast<const Entry*>(a);
    const Entry& right = *static_cast<const Entry*>(b);
    int order = compareKeys(Key{left.url, nextText(left.url), left.lastAccessed},
                            Key{right.url, nextText(right.url), right.lastAccessed});
    return order ? order : (left.texts > right.texts) - (left.texts < right.texts);
  });
  return kSuccess;
}

RecordCodings IndexCodings::find(const Document& document) const {
  const Key key{document.name(), document.localFileName(), document.lastAccessed()};
  // The last of the equal entries: of two entries alike the store keeps
  // the one read later.
  int32_t low = 0, high = count_;
  while (low < high) {
    int32_t middle = low + (high - low) / 2;
    const Entry& entry = entries_[middle];
    if (compareKeys(Key{entry.url, nextText(entry.url), entry.lastAccessed}, key) <= 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  RecordCodings codings = {"", "", false, 0};
  if (low == 0) return codings;
  const Entry& entry = entries_[low - 1];
  const char* file = nextText(entry.url);
  if (compareKeys(Key{entry.url, file, entry.lastAccessed}, key) != 0) return codings;
  codings.encoding = nextText(file);
  codings.charset = nextText(codings.encoding);
  codings.incomplete = entry.incomplete;
  codings.realLength = entry.realLength;
  return codings;
}
