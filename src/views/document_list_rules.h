#pragma once
#include <stdint.h>

// The document list's rules that need no window: what is listed, how the
// sort key moves, what the list counts and what the status bar says.

// The flags that keep a document out of the list under the view options of
// the Settings (optionFlags): deleted documents always, hidden ones unless
// Display All is on, and with Display All off the Text Only and Web Pages
// Only filters.
uint32_t exclusionMask(uint32_t optionFlags);

// The sort key after a click on column 1..6 (sort by title ... date): the
// same column reverses the direction, another one sorts ascending, except
// that the date starts with the newest. 0 for a column out of range leaves
// the key unchanged.
int32_t nextDocumentSortKey(int32_t key, int32_t column);

// What the list shows and what of it is selected. The sizes are summed in
// 64 bits: a cache root of many documents passes 2 GB.
struct ListStatistics {
  int32_t items;
  int32_t selected;
  int32_t selectedHidden;
  int32_t selectedDeleted;
  int64_t totalSize;
  int64_t selectedSize;
};

// Counts one document with weight `item` for its item and `selection` for
// its selection (+1, -1 or 0 each).
void countDocument(ListStatistics* statistics, uint32_t documentFlags, int32_t size, int32_t item, int32_t selection);

// The two status texts: the counts, for the first part of the status bar,
// and the size, for the second, which is empty when the size is 0 or the
// progress bar covers that part. Each is cut to its capacity.
void listStatusTexts(const ListStatistics& statistics, bool progressShown, char* counts, int32_t countsCapacity,
                     char* sizes, int32_t sizesCapacity);

// The long size text of a 64-bit size: formatSize's text up to 2 GB, and
// the megabytes form beyond it.
void formatTotalSize(int64_t size, char* output, int32_t capacity);

// A string-table pattern with its marks ("%d", "%s", "%.120s") replaced by
// the values in order, without handing the pattern to printf: a precision
// cuts its value to that many characters, "%%" is a percent sign, marks
// beyond the values vanish. Cut to the capacity.
void fillPattern(const char* pattern, const char* const* values, int32_t valueCount, char* output, int32_t capacity);
void fillNumberPattern(const char* pattern, int32_t number, char* output, int32_t capacity);
