#include "app/mru_list.h"

#include <gtest/gtest.h>

TEST(MruList, UpdatesTheOrder) {
  struct Case {
    const char* order;
    int32_t existing;
    int32_t maximum;
    const char* newOrder;
    char letterForText;
    bool changed;
  } cases[] = {
      {"", -1, 10, "a", 'a', true},                     // first entry
      {"cab", -1, 10, "dcab", 'd', true},               // new entry, next letter
      {"cab", 0, 10, "cab", 0, false},                  // already the most recent
      {"cab", 2, 10, "bca", 0, true},                   // third entry moves to the front
      {"cab", 1, 10, "acb", 0, true},                   // second entry
      {"jihgfedcba", -1, 10, "ajihgfedcb", 'a', true},  // eleventh replaces the least recent
      {"abcdefghij", -1, 10, "jabcdefghi", 'j', true},  // the least recent letter is reused
      {"abcdefghij", 9, 10, "jabcdefghi", 0, true},     // the least recent moves
      {"ac", -1, 10, "bac", 'b', true},                 // damaged order: the free letter
      {"aa", -1, 10, "baa", 'b', true},
      {"abc", -1, 2, "cab", 'c', true},  // over the maximum keeps its length
      {"", 0, 10, "a", 'a', true},       // a stale position in an empty order
      {"ab", 5, 10, "cab", 'c', true},   // a position beyond the order is new
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.order << " " << c.existing);
    MruUpdate update = updateMruOrder(c.order, c.existing, c.maximum);
    EXPECT_STREQ(update.order, c.newOrder);
    EXPECT_EQ(update.letterForText, c.letterForText);
    EXPECT_EQ(update.changed, c.changed);
  }
}

TEST(MruList, FullAlphabetReusesTheLastLetter) {
  const char* all = "abcdefghijklmnopqrstuvwxyz";
  MruUpdate update = updateMruOrder(all, -1, 30);
  EXPECT_EQ(update.letterForText, 'z');
  EXPECT_STREQ(update.order, "zabcdefghijklmnopqrstuvwxy");
}

TEST(MruList, FindsLetters) {
  EXPECT_EQ(findMruLetter("cab", 'c'), 0);
  EXPECT_EQ(findMruLetter("cab", 'b'), 2);
  EXPECT_EQ(findMruLetter("cab", 'd'), -1);
  EXPECT_EQ(findMruLetter("cab", 0), -1);
  EXPECT_EQ(findMruLetter(nullptr, 'a'), -1);
}
