/*
 * Pins down small C-string functions at their edges: null, empty text and buffers that are too
 * small. The tables hold an input and its expected result in each row, and some buffers start with
 * known bytes so that a wrong or missing write shows. Text the functions allocate goes back
 * through releaseText.
 */
#include "format/string_helpers.h"

#include <gtest/gtest.h>
#include <string.h>

TEST(StringHelpers, CompareNoCaseOrdersAbsentFirst) {
  EXPECT_LT(compareNoCase(nullptr, ""), 0);
  EXPECT_GT(compareNoCase("", nullptr), 0);
  EXPECT_EQ(compareNoCase(nullptr, nullptr), 0);
  EXPECT_EQ(compareNoCase("Abc", "aBC"), 0);
  EXPECT_LT(compareNoCase("abc", "abd"), 0);
  EXPECT_GT(compareNoCase("b", "A"), 0);
  EXPECT_LT(compareNoCase("ab", "abc"), 0);
  // Code page 1252 letters fold too.
  EXPECT_EQ(compareNoCase("\xC9t\xE9", "\xE9T\xC9"), 0);
}

TEST(StringHelpers, CopyBoundedCutsToTheCapacity) {
  struct Case {
    const char* source;
    int32_t capacity;
    const char* expected;
    int32_t copied;
  };
  // The capacity includes the closing NUL: "abcdef" with 4 keeps three characters and reports 3,
  // while a capacity of 1 has room for the NUL alone.
  const Case cases[] = {
      {"abcdef", 4, "abc", 3}, {"abc", 4, "abc", 3}, {"abc", 1, "", 0}, {nullptr, 8, "", 0}, {"", 8, "", 0},
  };
  for (const Case& c : cases) {
    char buffer[8];
    memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(copyBounded(buffer, c.source, c.capacity), c.copied);
    EXPECT_STREQ(buffer, c.expected);
  }
  // A capacity of zero or less has no room even for a NUL, so nothing may be written.
  char untouched[2] = {'X', 'Y'};
  EXPECT_EQ(copyBounded(untouched, "abc", 0), 0);
  EXPECT_EQ(copyBounded(untouched, "abc", -5), 0);
  EXPECT_EQ(untouched[0], 'X');
}

TEST(StringHelpers, DuplicatesTreatAbsentTexts) {
  char* empty = duplicateOrEmpty(nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  releaseText(empty);
  char* copy = duplicateOrEmpty("host");
  EXPECT_STREQ(copy, "host");
  releaseText(copy);
  EXPECT_EQ(duplicateNonEmpty(nullptr), nullptr);
  EXPECT_EQ(duplicateNonEmpty(""), nullptr);
  char* kept = duplicateNonEmpty("x");
  EXPECT_STREQ(kept, "x");
  releaseText(kept);
}

TEST(StringHelpers, ReplaceTextAndReplaceByte) {
  char* owned = duplicateOrEmpty("old");
  // The address of the pointer is passed because the text may move to another block; owned must be
  // read again after each call.
  EXPECT_TRUE(replaceText(&owned, "new"));
  EXPECT_STREQ(owned, "new");
  EXPECT_TRUE(replaceText(&owned, nullptr));
  EXPECT_STREQ(owned, "");
  releaseText(owned);

  char url[] = "http:\\\\host\\a\\b.html";
  replaceByte(url, '\\', '/');
  EXPECT_STREQ(url, "http://host/a/b.html");
  replaceByte(nullptr, 'a', 'b');
}

TEST(StringHelpers, AppendBackslash) {
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {{"", ""}, {"C:\\", "C:\\"}, {"C:\\cache", "C:\\cache\\"}, {"cache\\", "cache\\"}};
  for (const Case& c : cases) {
    char buffer[32];
    strcpy(buffer, c.path);
    EXPECT_TRUE(appendBackslash(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, c.expected);
  }
  // Three characters and the NUL fill the four bytes, so a backslash would need a fifth. The call
  // must fail and leave the text whole.
  char full[4] = "abc";
  EXPECT_FALSE(appendBackslash(full, sizeof full));
  EXPECT_STREQ(full, "abc");
}

TEST(StringHelpers, ReverseHostName) {
  struct Case {
    const char* host;
    int32_t capacity;
    const char* expected;
  };
  // Labels come out last to first, but a numeric address keeps its order; "1x.b.c" shows that a
  // leading digit alone does not make one. With capacity 7 the six characters "com.ex" fit and the
  // last is dropped, giving "com.e". A numeric address cut at 4 keeps all three that fit.
  const Case cases[] = {
      {"a.b.c", 32, "c.b.a"},
      {"www.example.com", 32, "com.example.www"},
      {"1.2.3.4", 32, "1.2.3.4"},
      {"1x.b.c", 32, "c.b.1x"},
      {"h", 32, "h"},
      {nullptr, 32, ""},
      {"", 32, ""},
      // Cut inside a label: the text stops there and loses its last byte.
      {"www.example.com", 7, "com.e"},
      // Cut right after a label: its dot is the byte that goes.
      {"www.example.com", 5, "com"},
      {"1.2.3.4", 4, "1.2"},
  };
  for (const Case& c : cases) {
    char buffer[32];
    reverseHostName(buffer, c.host, c.capacity);
    EXPECT_STREQ(buffer, c.expected) << (c.host ? c.host : "(null)") << " capacity " << c.capacity;
  }
  char untouched[2] = {'X', 0};
  reverseHostName(untouched, "a.b", 0);
  EXPECT_EQ(untouched[0], 'X');
}

TEST(StringHelpers, LoadStringCopyReadsTheStringTable) {
  char* text = loadStringCopy(9);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "(Unknown)");
  releaseText(text);
  char* missing = loadStringCopy(65000);
  ASSERT_NE(missing, nullptr);
  EXPECT_STREQ(missing, "");
  releaseText(missing);
}
