#include "base/item_array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

// Counts the destructions of the items it tags, to show who owns what.
struct CountedItem : NamedItem {
  CountedItem(const char* name, int* deaths) : NamedItem(name), deaths_(deaths) {}
  ~CountedItem() override { ++*deaths_; }
  int* deaths_;
};

std::vector<std::string> namesOf(const ItemArray& list) {
  std::vector<std::string> names;
  for (NamedItem* item : list) names.push_back(item->name());
  return names;
}

ItemArray::Options sortedOwning() { return {true, true, false}; }

}  // namespace

TEST(ItemArray, SortedListKeepsCaseInsensitiveOrderAndAddsAfterEqualItems) {
  ItemArray list(nullptr, 10, 10, sortedOwning());
  for (const char* text : {"beta", "Alpha", "gamma", "ALPHA", "alpha"}) ASSERT_GE(list.addText(text), 0);
  // Equal items keep the order in which they were added.
  EXPECT_EQ(namesOf(list), (std::vector<std::string>{"Alpha", "ALPHA", "alpha", "beta", "gamma"}));

  int32_t index = -1;
  EXPECT_TRUE(list.findKey("BETA", &index));
  EXPECT_EQ(index, 3);
  EXPECT_FALSE(list.findKey("delta", &index));
  EXPECT_EQ(index, 4);  // the insertion position
  EXPECT_FALSE(list.findKey("zeta", &index));
  EXPECT_EQ(index, 5);
}

TEST(ItemArray, UnsortedListKeepsInsertionOrderAndSearchesLinearly) {
  ItemArray list(nullptr, 10, 10, {false, true, false});
  for (const char* text : {"c", "a", "b"}) list.addText(text);
  EXPECT_EQ(namesOf(list), (std::vector<std::string>{"c", "a", "b"}));
  int32_t index = -1;
  EXPECT_TRUE(list.findKey("A", &index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(list.findKey("x", &index));
  EXPECT_EQ(index, 3);  // the count
}

TEST(ItemArray, OwningListDestroysRemovedItemsAndDetachHandsThemBack) {
  int deaths = 0;
  {
    ItemArray list(nullptr, 10, 10, {false, true, false});
    for (const char* text : {"one", "two", "three", "four"}) list.add(new CountedItem(text, &deaths));
    EXPECT_EQ(list.removeAt(0), 0);
    EXPECT_EQ(deaths, 1);
    NamedItem* detached = list.detachAt(0);
    ASSERT_NE(detached, nullptr);
    EXPECT_STREQ(detached->name(), "two");
    EXPECT_EQ(deaths, 1);
    delete detached;
    EXPECT_TRUE(list.removeKey("FOUR"));
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(list.removeAt(5), -1);
    EXPECT_EQ(list.detachAt(-1), nullptr);
  }
  EXPECT_EQ(deaths, 4);  // the destructor takes the rest
}

TEST(ItemArray, NonOwningListNeverDestroys) {
  int deaths = 0;
  CountedItem a("a", &deaths), b("b", &deaths);
  {
    ItemArray list(nullptr, 10, 10, {});
    list.add(&a);
    list.add(&b);
    EXPECT_EQ(list.indexOf(&b), 1);
    list.removeAll();
    EXPECT_EQ(list.indexOf(&b), -1);
    list.add(&a);
  }
  EXPECT_EQ(deaths, 0);
}

TEST(ItemArray, InsertAtChecksItsPosition) {
  ItemArray list(nullptr, 10, 10, sortedOwning());
  list.addText("a");
  NamedItem outside("x");
  EXPECT_EQ(list.insertAt(2, &outside), -1);
  NamedItem* item = new NamedItem("b");
  EXPECT_EQ(list.insertAt(1, item), 1);
  EXPECT_EQ(list.insertAt(-1, item), -1);
  EXPECT_EQ(list.add(nullptr), -1);
}

TEST(ItemArray, GrowsGeometricallyFromTheGivenCapacity) {
  ItemArray list(nullptr, 10, 10, {false, true, false});
  EXPECT_EQ(list.capacity(), 10);
  std::vector<int32_t> capacities;
  for (int i = 0; i < 100000; ++i) {
    ASSERT_EQ(list.addText("x"), i);
    if (capacities.empty() || capacities.back() != list.capacity()) capacities.push_back(list.capacity());
  }
  // A step of 10 would take 10,000 reallocations; doubling takes a few.
  EXPECT_LT(capacities.size(), 20u);
  EXPECT_EQ(capacities[1], 20);
  EXPECT_EQ(list.count(), 100000);
}

TEST(ItemArray, ReserveNeverGoesBelowTheCount) {
  ItemArray list(nullptr, 10, 10, {false, true, false});
  for (int i = 0; i < 5; ++i) list.addText("x");
  EXPECT_TRUE(list.reserve(2));
  EXPECT_EQ(list.capacity(), 5);
  EXPECT_TRUE(list.reserve(50));
  EXPECT_EQ(list.capacity(), 50);
  EXPECT_EQ(list.count(), 5);
}

TEST(ItemArray, NestedOperationsFollowTheItemLists) {
  ItemArray root(nullptr, 10, 10, {true, true, true});
  auto* first = new ItemArray("first", 10, 10, sortedOwning());
  auto* second = new ItemArray("second", 10, 10, sortedOwning());
  root.add(second);
  root.add(first);
  first->addText("a");
  first->addText("b");
  second->addText("c");
  EXPECT_EQ(root.countNested(), 3);

  std::string visited;
  root.forEachNested([](NamedItem* item, void* user) { *static_cast<std::string*>(user) += item->name(); }, &visited);
  EXPECT_EQ(visited, "abc");

  root.removeAllNested();
  EXPECT_EQ(root.countNested(), 0);
  EXPECT_EQ(root.count(), 2);  // the item lists stay
}

TEST(NamedItem, AbsentNameIsEmptyAndFlagsAreBits) {
  NamedItem item(nullptr);
  EXPECT_STREQ(item.name(), "");
  EXPECT_EQ(item.status(), 0);
  item.addFlags(0x1000 | 0x10000);
  EXPECT_TRUE(item.hasFlags(0x1000));
  item.clearFlags(0x1000);
  EXPECT_FALSE(item.hasFlags(0x1000));
  EXPECT_TRUE(item.hasFlags(0x10000));
  EXPECT_TRUE(item.setName("renamed"));
  EXPECT_STREQ(item.name(), "renamed");
}

// Filled at the end in bulk, then sorted: both sorts give the order of
// sorted additions (equal names in the order they came), whatever the
// collation makes of case, punctuation, digits and code page 1252 letters.
TEST(ItemArray, SortByNameGivesTheOrderOfSortedAdditions) {
  const char* const names[] = {"http://h/b",  "HTTP://H/A", "http://h/a", "http://h/_x", "http://h/-x", "http://h/x-",
                               "http://h/x",  "http://h/X", "",           "http://h/1",  "http://h/\xC9t\xE9",
                               "http://h/\xE9t\xE9", "http://h/~", "http://h/a.b", "http://h/a/b", "http://h/A",
                               "zeta", "Zeta", "ZETA", "http://h/\x8A", "http://h/\x9A", "http://h/a b"};
  ItemArray added(nullptr, 10, 10, sortedOwning());
  ItemArray merged(nullptr, 10, 10, sortedOwning());
  ItemArray byName(nullptr, 10, 10, sortedOwning());
  for (const char* name : names) {
    ASSERT_GE(added.addText(name), 0);
    ASSERT_GE(merged.insertAt(merged.count(), new NamedItem(name)), 0);
    ASSERT_GE(byName.insertAt(byName.count(), new NamedItem(name)), 0);
  }
  merged.sortStable();
  EXPECT_TRUE(byName.sortStableByName()) << "HTTP://H/A and http://h/A compare equal";
  EXPECT_EQ(namesOf(merged), namesOf(added));
  EXPECT_EQ(namesOf(byName), namesOf(added));
}

// Many names made of few letters, so that long runs agree for more than
// eight bytes and some names are equal but for case: the order of sorted
// additions, for several mixes.
TEST(ItemArray, SortByNameOfManyAlikeNames) {
  for (uint32_t seed : {1u, 7u, 1997u}) {
    uint32_t state = seed;
    auto next = [&state](uint32_t bound) {
      state = state * 1103515245u + 12345u;
      return (state >> 16) % bound;
    };
    ItemArray added(nullptr, 10, 10, sortedOwning());
    ItemArray byName(nullptr, 10, 10, sortedOwning());
    for (int i = 0; i < 2000; ++i) {
      std::string name = "http://www.host.com/";
      // Some alike for over a kilobyte, where the sort compares whole texts.
      if (i % 10 == 0) name += std::string(1100, 'a');
      for (uint32_t length = next(40); length > 0; --length) name += "aAb/-."[next(6)];
      ASSERT_GE(added.addText(name.c_str()), 0);
      ASSERT_GE(byName.insertAt(byName.count(), new NamedItem(name.c_str())), 0);
    }
    EXPECT_TRUE(byName.sortStableByName()) << seed;
    EXPECT_EQ(namesOf(byName), namesOf(added)) << seed;
  }
}

// Names sharing a long prefix, differing inside the next eight bytes, right
// after them, or ending in them; and whether any two compare equal.
TEST(ItemArray, SortByNameOfNamesSharingALongPrefix) {
  const struct {
    std::vector<const char*> names;
    bool equalNames;
  } cases[] = {
      {{"http://www.host.com/dir/page10.html", "http://www.host.com/dir/page1.html", "http://www.host.com/dir/page1.htm",
        "http://www.host.com/dir/page1", "http://www.host.com/dir/pagf", "http://www.host.com/dir/page12345x",
        "http://www.host.com/dir/page12345", "http://www.host.com/dir/page12345y", "http://www.host.com/dir/"},
       false},
      {{"http://www.host.com/dir/page12345x", "http://www.host.com/dir/PAGE12345X", "http://www.host.com/dir/p"}, true},
      {{"http://www.host.com/dir/pag", "http://www.host.com/dir/PAG"}, true},
      {{"http://www.host.com/", "http://www.host.com/"}, true},
      {{"a", "b"}, false},
  };
  for (const auto& c : cases) {
    ItemArray added(nullptr, 10, 10, sortedOwning());
    ItemArray byName(nullptr, 10, 10, sortedOwning());
    for (const char* name : c.names) {
      ASSERT_GE(added.addText(name), 0);
      ASSERT_GE(byName.insertAt(byName.count(), new NamedItem(name)), 0);
    }
    // Without a fold table "may be" can also mean that the system's keys
    // were not followed.
    bool mayBeEqual = byName.sortStableByName();
    if (c.equalNames) {
      EXPECT_TRUE(mayBeEqual) << c.names[0];
    } else if (platform::collationFoldTable()) {
      EXPECT_FALSE(mayBeEqual) << c.names[0];
    }
    EXPECT_EQ(namesOf(byName), namesOf(added)) << c.names[0];
  }
}
