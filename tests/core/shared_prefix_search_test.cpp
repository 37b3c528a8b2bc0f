/*
 * Compares the search and the insertion that go past a shared prefix with ItemArray's own findKey
 * and add, whose answers are the measure. Random names with long common heads fill the lists, and
 * the seeds are fixed, so a failing round comes back on the next run. The last test uses fixed
 * names in an unsorted list.
 */
#include "base/shared_prefix_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/item_array.h"

namespace {

// Letters of both cases (ASCII and the code page's pairs), bytes that fold
// to nothing else, and separators: names that share long heads and differ in
// case only.
const unsigned char kAlphabet[] = {'a', 'A', 'b', 'B', 'z', '/', '.', '0', 0x80, 0x8A, 0x9A, 0x8C, 0x9C,
                                   0x9F, 0xFF, 0xC0, 0xE0, 0xD7, 0xF7, 0xDE, 0xFE, 0xDF, 0x7F, 0x01};

// A head and up to five bytes from the first `letters` of the alphabet: few
// letters make names that part late, many make bytes of every kind meet.
std::string randomText(std::mt19937* random, const std::string& head, size_t letters) {
  std::string text = head;
  size_t length = (*random)() % 6;
  for (size_t i = 0; i < length; ++i) text += static_cast<char>(kAlphabet[(*random)() % letters]);
  return text;
}

}  // namespace

TEST(SharedPrefixSearch, FindsWhatFindKeyFindsInListsOfNamesWithCommonHeads) {
  std::mt19937 random(25);
  const std::vector<std::string> heads = {"", "http://h/", "HTTP://H/", "http://h/a/", "\x8A\xE0"};
  for (int round = 0; round < 600; ++round) {
    // Even rounds draw from a, A, b and B alone, so many names are equal or differ in case only;
    // odd rounds use all 24 bytes.
    size_t letters = round % 2 ? sizeof kAlphabet : 4;
    ItemArray list(nullptr, 8, 8, {true, true, false});
    std::vector<std::string> names;
    int count = static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) {
      names.push_back(randomText(&random, heads[random() % heads.size()], letters));
      ASSERT_GE(list.addText(names.back().c_str()), 0);
    }
    std::vector<std::string> keys = names;
    for (int i = 0; i < 40; ++i) keys.push_back(randomText(&random, heads[random() % heads.size()], letters));
    for (const std::string& key : keys) {
      // The two start values differ, so a search that leaves its index unwritten fails the
      // comparison of positions, also for a key that isn't found.
      int32_t expected = -1, found = -2;
      bool expectedFound = list.findKey(key.c_str(), &expected);
      EXPECT_EQ(findKeyPastSharedPrefix(list, key.c_str(), &found), expectedFound) << key;
      EXPECT_EQ(found, expected) << key;
    }
  }
}

TEST(SharedPrefixSearch, AddsAtThePositionAddChooses) {
  std::mt19937 random(1672);
  const std::vector<std::string> heads = {"", "http://h/", "HTTP://H/", "http://h/a/", "\x8A\xE0"};
  for (int round = 0; round < 600; ++round) {
    size_t letters = round % 2 ? sizeof kAlphabet : 4;
    ItemArray byAdd(nullptr, 8, 8, {true, true, false});
    ItemArray byPrefix(nullptr, 8, 8, {true, true, false});
    int count = static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) {
      std::string name = randomText(&random, heads[random() % heads.size()], letters);
      int32_t expected = byAdd.add(new NamedItem(name.c_str()));
      // A differing position ends the test: from then on the two lists would no longer match, and
      // later positions would say nothing.
      ASSERT_EQ(addPastSharedPrefix(&byPrefix, new NamedItem(name.c_str())), expected) << name;
    }
  }
}

TEST(SharedPrefixSearch, AnUnsortedListIsSearchedInItsOrder) {
  ItemArray list(nullptr, 4, 4, {false, true, false});
  for (const char* name : {"b", "a", "B", "c"}) ASSERT_GE(list.addText(name), 0);
  int32_t index = -1;
  EXPECT_TRUE(findKeyPastSharedPrefix(list, "A", &index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(findKeyPastSharedPrefix(list, "d", &index));
  EXPECT_EQ(index, 4);
  // An equal name already stands at 1, yet the new item goes to the end, at 4.
  EXPECT_EQ(addPastSharedPrefix(&list, new NamedItem("a")), 4);
}
