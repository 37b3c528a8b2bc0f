// The system's sort keys as the name sort uses them on Windows: the order
// they give is kept only where CompareStringA agrees with it.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/item_array.h"
#include "platform/platform.h"

namespace {

std::vector<std::string> namesOf(const ItemArray& list) {
  std::vector<std::string> names;
  for (NamedItem* item : list) names.push_back(item->name());
  return names;
}

// A list ordered against the keys' order, so that the sort must notice
// that the keys do not hold and fall back to comparing names.
class ReversedList : public ItemArray {
 public:
  ReversedList() : ItemArray(nullptr, 10, 10, Options{true, true, false}) {}
  int compareItems(const NamedItem* a, const NamedItem* b) const override { return ItemArray::compareItems(b, a); }
};

const char* const kNames[] = {"http://h/b", "HTTP://H/A", "http://h/a-b", "http://h/ab", "http://h/\xC9t\xE9",
                              "http://h/a", "http://h/B", "http://h/~", "http://h/1", "zeta"};

}  // namespace

TEST(CollationKeys, KeysAreNulTerminatedAndSizedWithTheirNul) {
  char key[256];
  int32_t size = platform::collationKey("http://www.quorv.com/", key, sizeof key);
  ASSERT_GT(size, 1);
  EXPECT_EQ(key[size - 1], 0);
  EXPECT_EQ(platform::collationKey("http://www.quorv.com/", key, 1), size) << "too small: the size it needs";
}

TEST(CollationKeys, TheSortFollowsTheComparisonWhereKeysAgreeAndWhereTheyDoNot) {
  ItemArray added(nullptr, 10, 10, ItemArray::Options{true, true, false});
  ItemArray byName(nullptr, 10, 10, ItemArray::Options{true, true, false});
  ReversedList reversed;
  ReversedList reversedByMerge;
  for (const char* name : kNames) {
    ASSERT_GE(added.addText(name), 0);
    ASSERT_GE(byName.insertAt(byName.count(), new NamedItem(name)), 0);
    ASSERT_GE(reversed.insertAt(reversed.count(), new NamedItem(name)), 0);
    ASSERT_GE(reversedByMerge.insertAt(reversedByMerge.count(), new NamedItem(name)), 0);
  }
  EXPECT_TRUE(byName.sortStableByName()) << "HTTP://H/A and http://h/a are equal";
  EXPECT_EQ(namesOf(byName), namesOf(added));
  reversed.sortStableByName();
  reversedByMerge.sortStable();
  EXPECT_EQ(namesOf(reversed), namesOf(reversedByMerge));
}
