// The hosts one part of a part-by-part export takes: whatever order the
// index gives them in, the first hosts in the store's order that fit the
// budget, with every one of their entries.
#include "cli/host_counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "format/string_helpers.h"

namespace {

struct Counted {
  std::vector<std::pair<std::string, int32_t>> hosts;
  int32_t entries = 0;
  std::string last;
};

struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const { return compareNoCase(a.c_str(), b.c_str()) < 0; }
};

// What the counter must give: hosts in order while their entries fit, the
// first one whatever its entries, and none after the first left out.
Counted expected(const std::vector<std::string>& added, int32_t budget) {
  std::map<std::string, int32_t, NoCase> counts;
  for (const std::string& host : added) counts[host]++;
  Counted result;
  for (const auto& [host, entries] : counts) {
    if (!result.hosts.empty() && result.entries + entries > budget) break;
    result.hosts.push_back({host, entries});
    result.entries += entries;
  }
  if (!result.hosts.empty()) result.last = result.hosts.back().first;
  return result;
}

Counted counted(const std::vector<std::string>& added, int32_t budget) {
  HostCounter counter(budget);
  for (const std::string& host : added) counter.add(host.c_str());
  EXPECT_FALSE(counter.failed());
  EXPECT_EQ(counter.seen(), static_cast<int64_t>(added.size()));
  Counted result;
  result.entries = counter.entries();
  const NamedItem* last = counter.last();
  if (last) result.last = last->name();
  return result;
}

TEST(HostCounter, TakesTheFirstHostsThatFitWhateverTheOrderTheyComeIn) {
  std::mt19937 random(25);
  for (int32_t budget : {1, 2, 3, 7, 64, 1000}) {
    for (int32_t distinct : {1, 5, 300, 3000}) {
      std::vector<std::string> added;
      for (int32_t i = 0; i < distinct; ++i) {
        int32_t repeats = 1 + static_cast<int32_t>(random() % 4);
        char host[32];
        snprintf(host, sizeof host, "host%05d.test", static_cast<int>(random() % 100000));
        for (int32_t r = 0; r < repeats; ++r) {
          std::string spelt = host;
          // The same host in another case is the same host.
          if (r == 1) spelt[0] = 'H';
          added.push_back(spelt);
        }
      }
      NoCase less;
      std::vector<std::vector<std::string>> orders(4, added);
      std::sort(orders[1].begin(), orders[1].end(), less);
      std::sort(orders[2].begin(), orders[2].end(), [&](const std::string& a, const std::string& b) { return less(b, a); });
      std::shuffle(orders[3].begin(), orders[3].end(), random);
      for (size_t order = 0; order < orders.size(); ++order) {
        SCOPED_TRACE("budget " + std::to_string(budget) + ", " + std::to_string(distinct) + " hosts, order " +
                     std::to_string(order));
        Counted want = expected(orders[order], budget);
        Counted got = counted(orders[order], budget);
        EXPECT_EQ(got.entries, want.entries);
        EXPECT_EQ(compareNoCase(got.last.c_str(), want.last.c_str()), 0) << got.last << " against " << want.last;
      }
    }
  }
}

TEST(HostCounter, OneHostOverTheBudgetIsTakenAlone) {
  std::vector<std::string> added(50, "big.test");
  added.push_back("small.test");
  added.insert(added.begin(), "zed.test");
  Counted got = counted(added, 10);
  EXPECT_EQ(got.entries, 50);
  EXPECT_EQ(got.last, "big.test");
}

TEST(HostCounter, NothingAddedCountsNothing) {
  HostCounter counter(8);
  EXPECT_EQ(counter.entries(), 0);
  EXPECT_EQ(counter.last(), nullptr);
}

}  // namespace
