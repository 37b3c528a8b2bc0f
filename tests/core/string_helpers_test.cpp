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
}
