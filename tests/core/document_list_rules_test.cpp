/*
 * Checks the rules behind a document list without opening a window: which items the view options
 * exclude, how a column click changes the sort key, how running statistics are kept, and which
 * status texts they give. Most tests walk a table of inputs and expected results. The statistics
 * are plain sums that countDocument adjusts by weights, and listStatusTexts turns such sums into
 * two strings.
 */
#include "views/document_list_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "app/settings.h"
#include "base/named_item.h"

// The mask names the flags that keep an item out of the list. kDisplayAll wins over the text and
// web options and lets hidden items in, yet deleted ones stay excluded in every row.
TEST(DocumentListMask, ViewOptionsMakeTheExclusionMask) {
  using namespace settings_flags;
  constexpr uint32_t kHidden = item_flags::kHidden, kDeleted = item_flags::kDeleted;
  constexpr uint32_t kNotText = item_flags::kNotText, kNotWeb = item_flags::kNotWeb;
  struct Case {
    uint32_t optionFlags;
    uint32_t mask;
  } cases[] = {
      {0, kHidden | kDeleted},
      {kTextOnly, kHidden | kDeleted | kNotText},
      {kWebPagesOnly, kHidden | kDeleted | kNotWeb},
      {kTextOnly | kWebPagesOnly, kHidden | kDeleted | kNotText | kNotWeb},
      {kDisplayAll, kDeleted},
      {kDisplayAll | kTextOnly | kWebPagesOnly, kDeleted},
      // Flags of other options change nothing.
      {kDetailsView | kShowListtips | kNameReflectsSort, kHidden | kDeleted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.optionFlags);
    EXPECT_EQ(exclusionMask(c.optionFlags), c.mask);
  }
}

// The key's size names the column, 1 to 6, and its sign the direction. Clicking the current column
// flips the sign, so 5 becomes -5. A new column starts ascending except 6, which starts at -6. The
// column is checked before the key: column 7 leaves key 2 alone, while key 42 gives way to a valid
// column 4.
TEST(DocumentListSort, ColumnClicksMoveTheKey) {
  struct Case {
    int32_t key;
    int32_t column;
    int32_t expected;
  } cases[] = {
      {1, 1, -1},   {-1, 1, 1},  // the same column reverses
      {1, 5, 5},    {5, 5, -5},  // size: ascending first, then descending
      {1, 6, -6},   {-6, 6, 6},  // date: newest first, then oldest
      {6, 6, -6},   {-3, 2, 2},  // another column sorts ascending
      {0, 3, 3},    {42, 4, 4},  // a stored key out of range is replaced
      {2, 0, 2},    {2, 7, 2},   // a column out of range changes nothing
      {-4, -4, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " column " + std::to_string(c.column));
    EXPECT_EQ(nextDocumentSortKey(c.key, c.column), c.expected);
  }
}

// The last two arguments are the weights for the item and for its selection: 1 adds, -1 takes
// back, 0 leaves that side alone. Deleted documents count as items but add no size, so the total
// is 1000 + 200 + 30 = 1230 and the selected size 1000 + 200 = 1200.
TEST(DocumentListStatistics, WeightsCountItemsSelectionHiddenDeletedAndSizes) {
  ListStatistics s = {};
  countDocument(&s, 0, 1000, 1, 1);
  countDocument(&s, item_flags::kHidden, 200, 1, 1);
  countDocument(&s, item_flags::kDeleted, 5000, 1, 1);
  countDocument(&s, item_flags::kHidden | item_flags::kDeleted, 7000, 1, 0);
  countDocument(&s, 0, 30, 1, 0);
  EXPECT_EQ(s.items, 5);
  EXPECT_EQ(s.selected, 3);
  EXPECT_EQ(s.selectedHidden, 1);
  EXPECT_EQ(s.selectedDeleted, 1);
  EXPECT_EQ(s.totalSize, 1230);
  EXPECT_EQ(s.selectedSize, 1200);

  // A deselection and a deletion take back exactly what was counted.
  countDocument(&s, item_flags::kHidden, 200, 0, -1);
  // Taking back needs the same flags and size as the first count, or the sums drift. Here the
  // total falls by 1000 only, from 1230 to 230, because the deleted 5000 never entered it.
  countDocument(&s, 0, 1000, -1, -1);
  countDocument(&s, item_flags::kDeleted, 5000, -1, -1);
  EXPECT_EQ(s.items, 3);
  EXPECT_EQ(s.selected, 0);
  EXPECT_EQ(s.selectedHidden, 0);
  EXPECT_EQ(s.selectedDeleted, 0);
  EXPECT_EQ(s.totalSize, 230);
  EXPECT_EQ(s.selectedSize, 0);
}

// Three times 2,147,483,647 is 6,442,450,941, which a 32-bit sum could not hold; the cast widens
// the expected product before it can overflow.
TEST(DocumentListStatistics, SizesSumPastTwoGigabytes) {
  ListStatistics s = {};
  for (int i = 0; i < 3; ++i) countDocument(&s, 0, INT32_MAX, 1, 1);
  EXPECT_EQ(s.totalSize, 3 * static_cast<int64_t>(INT32_MAX));
  EXPECT_EQ(s.selectedSize, 3 * static_cast<int64_t>(INT32_MAX));
  countDocument(&s, 0, INT32_MAX, -1, -1);
  EXPECT_EQ(s.totalSize, 2 * static_cast<int64_t>(INT32_MAX));
}

// A selection takes over both texts: with 2 of 12 selected, the count and the size are those of
// the selection. The size text stays empty while the progress bar shows or when the size is 0.
// From 1 KB on, the exact bytes follow in brackets, as 1536 / 1024 = 1.50 KB.
TEST(DocumentListStatus, TextsFollowTheSelectionAndTheProgressBar) {
  auto stats = [](int32_t items, int32_t selected, int64_t total, int64_t selectedSize) {
    ListStatistics s = {};
    s.items = items;
    s.selected = selected;
    s.totalSize = total;
    s.selectedSize = selectedSize;
    return s;
  };
  struct Case {
    ListStatistics statistics;
    bool progress;
    const char* counts;
    const char* sizes;
  } cases[] = {
      {stats(0, 0, 0, 0), false, "0 Object(s)", ""},
      {stats(12, 0, 512, 0), false, "12 Object(s)", "512 Bytes"},
      {stats(12, 0, 1536, 0), true, "12 Object(s)", ""},
      {stats(12, 2, 1536, 500), false, "2 Object(s) selected", "500 Bytes"},
      {stats(12, 2, 1536, 1536), false, "2 Object(s) selected", "1.50 KB (1,536 Bytes)"},
      {stats(12, 2, 1536, 0), false, "2 Object(s) selected", ""},  // selected documents of size 0
      {stats(3, 0, 5000000, 0), false, "3 Object(s)", "4.76 MB (5,000,000 Bytes)"},
      {stats(3, 0, 3 * static_cast<int64_t>(INT32_MAX), 0), false, "3 Object(s)", "6,144 MB (6,442,450,941 Bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counts);
    char counts[64], sizes[64];
    listStatusTexts(c.statistics, c.progress, counts, sizeof counts, sizes, sizeof sizes);
    EXPECT_STREQ(counts, c.counts);
    EXPECT_STREQ(sizes, c.sizes);
  }
}

// A precision such as %.5s caps the value at five characters, %% gives one percent sign, and an
// unknown mark is copied as it stands.
TEST(DocumentListStatus, PatternsTakeTheirValuesWithoutPrintf) {
  struct Case {
    const char* pattern;
    const char* value;
    const char* expected;
  } cases[] = {
      {" Contents of '%.5s'", "www.example.com", " Contents of 'www.e'"},
      {" Contents of '%.120s'", "a", " Contents of 'a'"},
      {"%d Object(s)", "7", "7 Object(s)"},
      {"100%% of %s", "x", "100% of x"},
      {"%s and %s", "one", "one and "},  // a mark without a value vanishes
      {"%x stays", "v", "%x stays"},     // not a mark
      {"ends in %", "v", "ends in %"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    char output[64];
    const char* values[] = {c.value};
    fillPattern(c.pattern, values, 1, output, sizeof output);
    EXPECT_STREQ(output, c.expected);
  }
  // Eight bytes leave room for seven characters and the terminating null, so both results are cut
  // but still end properly.
  char small[8];
  const char* values[] = {"abcdefghij"};
  fillPattern("<%s>", values, 1, small, sizeof small);
  EXPECT_STREQ(small, "<abcdef");
  fillNumberPattern("%d Object(s)", -3, small, sizeof small);
  EXPECT_STREQ(small, "-3 Obje");
}
