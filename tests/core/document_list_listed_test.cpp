/*
 * Checks ListedDocuments, which holds document pointers with repeats, against a plain std::map
 * that counts how often each pointer should be held. Count and contents must agree after long runs
 * of adds and removes, and removing an absent pointer must change nothing.
 */
#include "views/listed_documents.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Stand-ins: the set only compares the pointers.
const Document* fake(uintptr_t n) { return reinterpret_cast<const Document*>(n * 16); }

std::map<const Document*, int> contents(const ListedDocuments& set) {
  std::map<const Document*, int> held;
  set.forEach([&](const Document* document) { ++held[document]; });
  return held;
}

}  // namespace

TEST(DocumentListListed, HoldsEachItemsDocumentThroughAddsRemovesAndGrowth) {
  ListedDocuments set;
  std::map<const Document*, int> expected;
  // Many rounds of adding and removing leave vacated slots behind; growth
  // must keep exactly the documents still held.
  for (uintptr_t round = 0; round < 5; ++round) {
    for (uintptr_t n = 1; n <= 3000; ++n) {
      set.add(fake(n + round * 1000));
      ++expected[fake(n + round * 1000)];
    }
    // Every round adds 3000 pointers and removes the 1500 odd ones, so the even ones pile up where
    // rounds overlap: 2002 is added in rounds 0, 1 and 2 and stays held three times. In the end 5
    // * 1500 = 7500 remain.
    for (uintptr_t n = 1; n <= 3000; n += 2) {
      set.remove(fake(n + round * 1000));
      // A count of zero must be erased, since contents() has no key for a pointer that is not held
      // and the maps would differ.
      if (--expected[fake(n + round * 1000)] == 0) expected.erase(fake(n + round * 1000));
    }
  }
  int32_t total = 0;
  for (const auto& entry : expected) total += entry.second;
  EXPECT_TRUE(set.complete());
  EXPECT_EQ(set.count(), total);
  EXPECT_EQ(contents(set), expected);
}

TEST(DocumentListListed, ADocumentWithTwoItemsIsHeldTwiceAndUnknownRemovalsChangeNothing) {
  ListedDocuments set;
  set.add(fake(7));
  set.add(fake(7));
  set.add(fake(8));
  set.remove(fake(9));
  set.remove(nullptr);
  EXPECT_EQ(set.count(), 3);
  EXPECT_EQ(contents(set)[fake(7)], 2);
  set.remove(fake(7));
  set.remove(fake(7));
  set.remove(fake(7));
  EXPECT_EQ(set.count(), 1);
  EXPECT_EQ(contents(set).count(fake(7)), 0u);
  set.clear();
  EXPECT_EQ(set.count(), 0);
  EXPECT_TRUE(contents(set).empty());
  set.add(fake(1));
  EXPECT_EQ(set.count(), 1);
}
