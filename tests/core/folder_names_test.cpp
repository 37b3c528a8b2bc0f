#include "extract/folder_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/string_helpers.h"
#include "test_paths.h"

namespace {

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Enough names to span many of the search's sample stretches, written in a
// scrambled order, some in lower case on disk.
TEST(FolderNames, SortsAndFindsNamesWithoutRegardToCase) {
  std::string folder = makeScratchFolder();
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) {
    int n = (i * 7919) % 300;
    std::string name = "M" + std::to_string(100000 + n * 3) + (n % 4 ? ".HTM" : ".gif");
    if (n % 5 == 0) name = "m" + name.substr(1);
    names.push_back(name);
    ASSERT_TRUE(writeTestFile(joinPath(folder, name), "x"));
  }
  FolderNames* listed = FolderNames::list(joinPath(folder, "*.*").c_str(), 0x10);
  ASSERT_NE(listed, nullptr);
  ASSERT_EQ(listed->count(), 300);
  // Exact spellings are found before anything is sorted.
  for (const std::string& name : names) EXPECT_EQ(listed->find(name.c_str()), FolderNames::Lookup::Found) << name;
  // Each is found by another spelling under the name as listed (on both
  // sides of the sample stretches' ends).
  for (const std::string& name : names) {
    const char* spelt = nullptr;
    std::string other = upper(name);
    EXPECT_EQ(listed->find(other.c_str(), &spelt), FolderNames::Lookup::Found) << name;
    EXPECT_STREQ(spelt, name.c_str());
  }
  const char* spelt = "";
  EXPECT_EQ(listed->find("A.HTM", &spelt), FolderNames::Lookup::Absent);
  EXPECT_EQ(spelt, nullptr);
  for (int32_t i = 1; i < listed->count(); ++i) EXPECT_LT(compareNoCase(listed->at(i - 1), listed->at(i)), 0);
  // Absent names before the first, between any two and after the last.
  for (const char* absent : {"A.HTM", "M100001.HTM", "M100451.gif", "M100898.HTMX", "M1008", "Z", ""}) {
    EXPECT_EQ(listed->find(absent), FolderNames::Lookup::Absent) << absent;
  }
  delete listed;
}

// Names are compared in the table by their first 12 bytes, the rest where
// they lie: names on either side of that length, sharing those bytes.
TEST(FolderNames, NamesSharingTheirFirstTwelveBytes) {
  std::string folder = makeScratchFolder();
  for (const char* name : {"ABCDEFGHIJK", "ABCDEFGHIJKLM", "ABCDEFGHIJKLMNOPQRSTU.HTM", "BCDEFGHIJKLM"}) {
    ASSERT_TRUE(writeTestFile(joinPath(folder, name), "x"));
  }
  FolderNames* listed = FolderNames::list(joinPath(folder, "*.*").c_str(), 0x10);
  ASSERT_NE(listed, nullptr);
  const struct {
    const char* name;
    FolderNames::Lookup expected;
  } cases[] = {
      {"ABCDEFGHIJK", FolderNames::Lookup::Found},
      {"ABCDEFGHIJKLM", FolderNames::Lookup::Found},
      {"ABCDEFGHIJKLMNOPQRSTU.HTM", FolderNames::Lookup::Found},
      {"BCDEFGHIJKLM", FolderNames::Lookup::Found},
      {"abcdefghijklmnopqrstu.htm", FolderNames::Lookup::Found},
      {"ABCDEFGHIJKL", FolderNames::Lookup::Absent},
      {"ABCDEFGHIJKLN", FolderNames::Lookup::Absent},
      {"ABCDEFGHIJKLMNOPQRSTU.HTX", FolderNames::Lookup::Absent},
      {"ABCDEFGHIJ", FolderNames::Lookup::Absent},
  };
  for (const auto& c : cases) EXPECT_EQ(listed->find(c.name), c.expected) << c.name;
  delete listed;
}

TEST(FolderNames, EmptyAndMissingFolders) {
  std::string folder = makeScratchFolder();
  FolderNames* none = FolderNames::list(joinPath(folder, "*.*").c_str(), 0x10);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->count(), 0);
  EXPECT_EQ(none->find("M0000001.HTM"), FolderNames::Lookup::Absent);
  EXPECT_TRUE(none->sort());
  delete none;
  EXPECT_EQ(FolderNames::list(joinPath(folder, "no-such-folder\\*.*").c_str(), 0x10), nullptr);
}
