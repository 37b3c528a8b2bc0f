#include "cache/ini_list.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "extract/file_helpers.h"
#include "platform/platform.h"
#include "test_paths.h"

namespace {

// A file in the test's own scratch folder, written with the bytes given
// (CR LF lines, as Windows writes INI files).
std::string scratchIni(const char* contents) {
  std::string path = joinPath(makeScratchFolder(), "test.ini");
  // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that returns a
  // value. A failed write is reported and the test goes on.
  EXPECT_TRUE(writeTestFile(path, contents));
  return path;
}

std::string readKey(const std::string& path, const char* section, const char* key) {
  char buffer[600];
  platform::readProfileString(path.c_str(), section, key, "<none>", buffer, sizeof buffer);
  return buffer;
}

std::vector<std::string> namesOf(const ItemArray& list) {
  std::vector<std::string> names;
  for (NamedItem* item : list) names.push_back(item->name());
  return names;
}

}  // namespace

TEST(IniList, ReadingStopsAtTheFirstGap) {
  std::string path = scratchIni(
      "[Hidden Hosts]\r\nF0=www.one.example\r\nF1=two.example\r\nF3=four.example\r\n"
      "[Hidden Files]\r\nF0=x\r\n");
  ItemArray list(nullptr, 10, 10, {false, true, false});
  // Reading has to replace the list's contents, not add to them; this item must be gone
  // afterwards.
  list.addText("left over");
  EXPECT_EQ(readIniList(&list, path.c_str(), "hidden hosts"), 0);
  // F2 is absent, so F3 is not reached. The lower-case section name must still find "Hidden
  // Hosts".
  EXPECT_EQ(namesOf(list), (std::vector<std::string>{"www.one.example", "two.example"}));

  EXPECT_EQ(writeIniList(list, path.c_str(), "Hidden Hosts"), 0);
  EXPECT_EQ(readKey(path, "Hidden Hosts", "F0"), "www.one.example");
  EXPECT_EQ(readKey(path, "Hidden Hosts", "F1"), "two.example");
  // Writing two entries must also drop F3, which the list never contained.
  EXPECT_EQ(readKey(path, "Hidden Hosts", "F3"), "<none>");
  // The other section is untouched.
  EXPECT_EQ(readKey(path, "Hidden Files", "F0"), "x");
}

TEST(IniList, EmptyKeyEndsTheListAndMissingFileGivesNone) {
  // F1 exists without a value and ends the list just as a gap would, so c is not read.
  std::string path = scratchIni("[S]\r\nF0=a\r\nF1=\r\nF2=c\r\n");
  ItemArray list(nullptr, 10, 10, {false, true, false});
  EXPECT_EQ(readIniList(&list, path.c_str(), "S"), 0);
  EXPECT_EQ(namesOf(list), (std::vector<std::string>{"a"}));

  std::string missing = joinPath(makeScratchFolder(), "no_such_file.ini");
  // A missing file is no error: the call returns 0 and empties the list, which still held "a".
  EXPECT_EQ(readIniList(&list, missing.c_str(), "S"), 0);
  EXPECT_EQ(list.count(), 0);
}

TEST(IniList, WritingAShorterListLeavesNoStaleKeys) {
  std::string path = scratchIni("");
  ItemArray list(nullptr, 10, 10, {false, true, false});
  for (const char* name : {"a.example", "b.example", "c.example"}) list.addText(name);
  writeIniList(list, path.c_str(), "Hidden Files");
  // The rest moves up: b.example becomes F0 and c.example F1, and the old F2 must disappear.
  // Otherwise a later read would find c.example twice.
  list.removeAt(0);
  writeIniList(list, path.c_str(), "Hidden Files");
  ItemArray back(nullptr, 10, 10, {false, true, false});
  EXPECT_EQ(readIniList(&back, path.c_str(), "Hidden Files"), 0);
  EXPECT_EQ(namesOf(back), (std::vector<std::string>{"b.example", "c.example"}));
  EXPECT_EQ(readKey(path, "Hidden Files", "F2"), "<none>");

  ItemArray none(nullptr, 10, 10, {false, true, false});
  // An empty list has to clear the section; back still holds two names and must end up with none.
  writeIniList(none, path.c_str(), "Hidden Files");
  EXPECT_EQ(readIniList(&back, path.c_str(), "Hidden Files"), 0);
  EXPECT_EQ(back.count(), 0);
}

TEST(IniList, LongEntriesAreCutTo519Characters) {
  std::string path = scratchIni("");
  std::string longName(700, 'h');
  ItemArray list(nullptr, 10, 10, {false, true, false});
  list.addText(longName.c_str());
  writeIniList(list, path.c_str(), "S");
  ItemArray back(nullptr, 10, 10, {false, true, false});
  readIniList(&back, path.c_str(), "S");
  // Stops the test here if nothing came back, since at(0) below needs an item.
  ASSERT_EQ(back.count(), 1);
  EXPECT_EQ(std::string(back.at(0)->name()), longName.substr(0, 519));
}

TEST(ProfileFiles, KeysAndSectionsIgnoreCaseAndValuesAreTrimmed) {
  std::string path = scratchIni("[Main]\r\n  Key One = value with blanks  \r\nQ=\"quoted\"\r\n");
  EXPECT_EQ(readKey(path, "MAIN", "key one"), "value with blanks");
  EXPECT_EQ(readKey(path, "Main", "Q"), "quoted");
  // Section and key are written in another case than in the file; the existing key must take the
  // new value.
  EXPECT_TRUE(platform::writeProfileString(path.c_str(), "main", "KEY ONE", "new"));
  EXPECT_EQ(readKey(path, "Main", "Key One"), "new");
  // Writing to a section that does not exist yet creates it.
  EXPECT_TRUE(platform::writeProfileString(path.c_str(), "Other", "k", "v"));
  EXPECT_EQ(readKey(path, "Other", "K"), "v");
  EXPECT_TRUE(platform::deleteProfileSection(path.c_str(), "MAIN"));
  EXPECT_EQ(readKey(path, "Main", "Q"), "<none>");
  EXPECT_EQ(readKey(path, "Other", "k"), "v");
  char small[4];
  EXPECT_EQ(platform::readProfileString(path.c_str(), "Other", "k", "", small, sizeof small), 1);
  // The result counts the characters stored without the terminator: four bytes hold "fal" and a
  // NUL, so 3. The default is cut like a stored value.
  EXPECT_EQ(platform::readProfileString(path.c_str(), "Other", "missing", "fallback", small, sizeof small), 3);
  EXPECT_STREQ(small, "fal");
}

#ifndef _WIN32
// Under Wine a bare name lands in C:\windows (checked by the Win32 tests);
// the POSIX side puts it in the folder of ZEVO_INI_DIR.
TEST(ProfileFiles, BareNameGoesToTheIniFolder) {
  std::string folder = makeScratchFolder();
  setenv("ZEVO_INI_DIR", folder.c_str(), 1);
  EXPECT_TRUE(platform::writeProfileString("ZEVO_BARE.INI", "Hidden Hosts", "F0", "bare.example"));
  // Unset before reading, since readKey gets the full path and must find the file without the
  // variable. The write above uses EXPECT, so this line is reached even if it fails and later
  // tests do not inherit the setting.
  unsetenv("ZEVO_INI_DIR");
  EXPECT_EQ(readKey(joinPath(folder, "ZEVO_BARE.INI"), "Hidden Hosts", "F0"), "bare.example");
}
#endif
