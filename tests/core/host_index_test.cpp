/*
 * Adds a thousand domains to the index and looks them up only afterwards, so early entries must
 * survive its growth.
 */
#include "cache/host_index.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cache/domain.h"

TEST(HostIndex, FindsDomainsByExactSpellingThroughGrowth) {
  // Owns the domains. The index hands back these same pointers, and clear must leave the domains
  // alive, since one is added again after it.
  std::vector<std::unique_ptr<Domain>> domains;
  HostIndex index;
  EXPECT_EQ(index.find("www.quorv.com"), nullptr);
  for (int i = 0; i < 1000; ++i) {
    domains.emplace_back(new Domain(("h" + std::to_string(i) + ".quorv.com").c_str(), true));
    ASSERT_TRUE(index.add(domains.back().get()));
  }
  for (int i = 0; i < 1000; ++i) {
    std::string host = "h" + std::to_string(i) + ".quorv.com";
    EXPECT_EQ(index.find(host.c_str()), domains[i].get()) << host;
  }
  // Other spellings are the caller's to search.
  EXPECT_EQ(index.find("H1.quorv.com"), nullptr);
  // A mere beginning of a stored name must not match.
  EXPECT_EQ(index.find("h1.quorv.co"), nullptr);
  EXPECT_EQ(index.find(""), nullptr);
  index.clear();
  EXPECT_EQ(index.find("h1.quorv.com"), nullptr);
  ASSERT_TRUE(index.add(domains[5].get()));
  EXPECT_EQ(index.find("h5.quorv.com"), domains[5].get());
}
