/*
 * Holds the document list's arithmetic and text building apart from its window. The view passes in
 * its option flags, sort key and per-document changes, and gets back a mask, a new key, updated
 * totals or finished texts. Status texts run from listStatusTexts through fillNumberPattern or
 * formatTotalSize; fillNumberPattern and the large sizes of formatTotalSize end in fillPattern,
 * which writes within the caller's capacity.
 */
#include "views/document_list_rules.h"

#include <stdio.h>

#include "app/settings.h"
#include "base/named_item.h"
#include "format/formatting.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

namespace {

constexpr uint32_t kObjectsText = 7;
constexpr uint32_t kObjectsSelectedText = 8;
constexpr uint32_t kMegabytesText = 14;

constexpr int32_t kDateColumn = 6;
constexpr int32_t kColumnCount = 6;
constexpr int32_t kMegabyte = 1048576;
// A precision beyond any buffer of the program; larger ones stop growing.
constexpr int32_t kLongestPrecision = 100000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Appends within the capacity (one byte kept for the NUL).
class BoundedWriter {
 public:
  BoundedWriter(char* output, int32_t capacity) : output_(output), capacity_(capacity) {}
  void put(char c) {
    // One byte stays free for finish, so the capacity must be at least 1; fillPattern returns
    // early on less.
    if (used_ < capacity_ - 1) output_[used_++] = c;
  }
  void putText(const char* text, int32_t limit) {
    for (int32_t i = 0; text[i] && (limit < 0 || i < limit); ++i) put(text[i]);
  }
  void finish() { output_[used_] = 0; }

 private:
  char* output_;
  int32_t capacity_;
  int32_t used_ = 0;
};

// A 64-bit number with `hundredths` in the locale's grouping, rounded to
// whole units as formatSize rounds; the plain digits when the locale cannot
// format it.
void formatWholeNumber(int64_t number, int32_t hundredths, char* output, int32_t capacity) {
  char digits[40];
  snprintf(digits, sizeof digits, "%lld.%02d", static_cast<long long>(number), hundredths);
  if (platform::formatNumberText(digits, 0, output, capacity) == 0) {
    snprintf(digits, sizeof digits, "%lld", static_cast<long long>(number));
    copyBounded(output, digits, capacity);
  }
}

}  // namespace

uint32_t exclusionMask(uint32_t optionFlags) {
  // Display All ends the choice here, so the Text Only and Web Pages Only flags may stay set
  // without effect.
  if (optionFlags & settings_flags::kDisplayAll) return item_flags::kDeleted;
  uint32_t mask = item_flags::kHidden | item_flags::kDeleted;
  if (optionFlags & settings_flags::kTextOnly) mask |= item_flags::kNotText;
  if (optionFlags & settings_flags::kWebPagesOnly) mask |= item_flags::kNotWeb;
  return mask;
}

int32_t nextDocumentSortKey(int32_t key, int32_t column) {
  if (column < 1 || column > kColumnCount) return key;
  // A negative key is the reversed order: column 3 takes key 3 to -3 and back to 3, while column 6
  // takes key 3 to -6 first and then to 6.
  if (key == column || key == -column) return -key;
  return column == kDateColumn ? -kDateColumn : column;
}

void countDocument(ListStatistics* statistics, uint32_t documentFlags, int32_t size, int32_t item, int32_t selection) {
  statistics->items += item;
  statistics->selected += selection;
  // A deleted document still counts as an item and as selected, but adds nothing to the sizes or
  // the hidden count. Removing it with -1 takes the same path, so the totals balance as long as
  // its flags and size are those it was added with.
  if (documentFlags & item_flags::kDeleted) {
    statistics->selectedDeleted += selection;
    return;
  }
  if (documentFlags & item_flags::kHidden) statistics->selectedHidden += selection;
  // Widened before the multiplication, so the sum is kept in 64 bits throughout.
  statistics->totalSize += static_cast<int64_t>(item) * size;
  statistics->selectedSize += static_cast<int64_t>(selection) * size;
}

void listStatusTexts(const ListStatistics& statistics, bool progressShown, char* counts, int32_t countsCapacity,
                     char* sizes, int32_t sizesCapacity) {
  // With a selection both texts describe the selected documents, otherwise the whole list.
  bool anySelected = statistics.selected > 0;
  char pattern[64];
  platform::loadString(anySelected ? kObjectsSelectedText : kObjectsText, pattern, sizeof pattern);
  fillNumberPattern(pattern, anySelected ? statistics.selected : statistics.items, counts, countsCapacity);
  int64_t size = anySelected ? statistics.selectedSize : statistics.totalSize;
  if (size == 0 || progressShown) {
    copyBounded(sizes, "", sizesCapacity);
  } else {
    formatTotalSize(size, sizes, sizesCapacity);
  }
}

void formatTotalSize(int64_t size, char* output, int32_t capacity) {
  if (!output || capacity <= 0) return;
  if (size <= INT32_MAX) {
    formatSize(static_cast<int32_t>(size), false, output, capacity);
    return;
  }
  // Beyond 2 GB the megabytes have four digits or more: no decimals show.
  char megabytes[64];
  // For 2148000000 bytes the quotient is 2048 and the remainder 516352, which gives 49 hundredths:
  // "2048.49" goes to the locale's formatter.
  formatWholeNumber(size / kMegabyte, static_cast<int32_t>(size % kMegabyte * 100 / kMegabyte), megabytes,
                    sizeof megabytes);
  char bytes[64];
  formatWholeNumber(size, 0, bytes, sizeof bytes);
  char pattern[64];
  platform::loadString(kMegabytesText, pattern, sizeof pattern);
  const char* values[] = {megabytes, bytes};
  fillPattern(pattern, values, 2, output, capacity);
}

void fillPattern(const char* pattern, const char* const* values, int32_t valueCount, char* output, int32_t capacity) {
  if (!output || capacity <= 0) return;
  BoundedWriter writer(output, capacity);
  int32_t next = 0;
  for (const char* p = pattern; *p; ++p) {
    if (*p != '%') {
      writer.put(*p);
      continue;
    }
    if (p[1] == '%') {
      writer.put('%');
      ++p;
      continue;
    }
    const char* mark = p + 1;
    int32_t precision = -1;
    if (*mark == '.') {
      precision = 0;
      for (++mark; isDigit(*mark); ++mark) {
        // Growth stops once the limit is reached, so a long row of digits cannot overflow the
        // number.
        if (precision < kLongestPrecision) precision = precision * 10 + (*mark - '0');
      }
    }
    if (*mark != 's' && *mark != 'd') {
      // An unknown mark is kept as text: only the percent sign is written here, and the loop goes
      // on with the character after it. A lone percent sign at the end is kept in the same way.
      writer.put(*p);
      continue;
    }
    if (next < valueCount) writer.putText(values[next], precision);
    ++next;
    // The loop's own step then passes the letter of the mark. "%.3s" with "abcdef" writes "abc"
    // and goes on behind the 's'.
    p = mark;
  }
  writer.finish();
}

void fillNumberPattern(const char* pattern, int32_t number, char* output, int32_t capacity) {
  char digits[16];
  snprintf(digits, sizeof digits, "%d", number);
  const char* values[] = {digits};
  fillPattern(pattern, values, 1, output, capacity);
}
