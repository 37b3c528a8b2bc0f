/*
 * Checks the record of a folder's names: what a listing puts in it, how claimed and second names
 * are found, and which free names it makes. In the last test a TakenNames and a plain ItemArray
 * start with the same names, get the same requests and take in the same results, so both must give
 * equal names throughout.
 */
#include "extract/taken_names.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/item_array.h"
#include "base/named_item.h"
#include "extract/file_helpers.h"
#include "platform/platform.h"
#include "test_paths.h"

namespace {

std::unique_ptr<TakenNames> takenNamesOf(const std::string& folder) {
  // Starts as true, so the check below passes only if ofFolder itself clears it. The result may be
  // null, which the callers test before use.
  bool unlisted = true;
  std::unique_ptr<TakenNames> names(TakenNames::ofFolder((folder + "\\*.*").c_str(), &unlisted));
  EXPECT_FALSE(unlisted);
  return names;
}

// A failed ASSERT_GE returns from this helper only; the calling test goes on with the failure
// noted.
void addToSet(ItemArray* set, const std::string& name) { ASSERT_GE(set->addText(name.c_str()), 0); }

}  // namespace

TEST(TakenNames, ListsEveryEntryAndFindsItWithoutRegardToCase) {
  std::string folder = makeScratchFolder();
  ASSERT_TRUE(writeTestFile(joinPath(folder, "Page.HTM"), "x"));
  ASSERT_TRUE(makeTestFolder(joinPath(folder, "sub")));
  std::unique_ptr<TakenNames> names = takenNamesOf(folder);
  ASSERT_NE(names, nullptr);
  for (const char* name : {"page.htm", "PAGE.HTM", "Sub", ".", ".."}) {
    TakenNames::Entry* entry = names->find(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->flags, 0u) << name;
  }
  EXPECT_STREQ(names->find("page.htm")->name, "Page.HTM");
  EXPECT_EQ(names->find("page (1).htm"), nullptr);
  TakenNames::Entry* claimed = names->claim("new.htm");
  ASSERT_NE(claimed, nullptr);
  EXPECT_EQ(names->find("NEW.htm"), claimed);
  EXPECT_EQ(claimed->flags, item_flags::kClaimed);
  // The second name leads to the entry of the first, not to a new one. The first must be there:
  // absent.htm has no entry, so its call returns false.
  ASSERT_TRUE(names->addOtherName("new.htm", "NEW~1.HTM"));
  EXPECT_EQ(names->find("new~1.htm"), claimed);
  EXPECT_FALSE(names->addOtherName("absent.htm", "ABSENT~1.HTM"));
  bool unlisted = false;
  EXPECT_EQ(TakenNames::ofFolder((joinPath(folder, "nowhere") + "\\*.*").c_str(), &unlisted), nullptr);
  EXPECT_TRUE(unlisted);
}

#ifdef _WIN32
// A file's short name finds it as its long name does: the system opens the
// file by either.
TEST(TakenNames, FindsAFileByItsShortName) {
  std::string folder = makeScratchFolder();
  // The four-letter extension doesn't fit the 8.3 form, so the short name has to differ from the
  // long one.
  ASSERT_TRUE(writeTestFile(joinPath(folder, "longname.html"), "x"));
  char shortName[16];
  ASSERT_GT(platform::shortNameOfFile(joinPath(folder, "longname.html").c_str(), shortName, sizeof shortName), 0);
  ASSERT_STRNE(shortName, "longname.html");
  std::unique_ptr<TakenNames> names = takenNamesOf(folder);
  ASSERT_NE(names, nullptr);
  TakenNames::Entry* entry = names->find(shortName);
  ASSERT_NE(entry, nullptr) << shortName;
  EXPECT_STREQ(entry->name, "longname.html");
}
#endif

// The counters remembered make no difference to the names: the same
// requests against a name set give the same names one by one, with names
// that other names' counters make, names in other letter cases, both forms
// and names cut to a capacity among them.
TEST(TakenNames, GivesTheNamesThatUniqueNameGivesAgainstTheSameNames) {
  std::string folder = makeScratchFolder();
  // The numbered names stand in a counter's way: once page (1).htm and page (2).htm are taken, the
  // next number, 3, is already in use.
  const std::vector<std::string> existing = {"page.htm", "page (3).htm", "PAGE~2.HTM", "index.html", "a.b (1).c"};
  for (const std::string& name : existing) ASSERT_TRUE(writeTestFile(joinPath(folder, name), "x"));
  std::unique_ptr<TakenNames> names = takenNamesOf(folder);
  ASSERT_NE(names, nullptr);
  std::unique_ptr<ItemArray> set(new ItemArray(nullptr, 10, 10, {true, true, false}));
  for (const char* name : {".", ".."}) addToSet(set.get(), name);
  for (const std::string& name : existing) addToSet(set.get(), name);
  struct Request {
    const char* name;
    bool shortForm;
    int32_t capacity;
  };
  const Request pool[] = {{"page.htm", false, 260},    {"Page.HTM", false, 260},    {"page (1).htm", false, 260},
                          {"PAGE.HTM", true, 260},     {"page.htm", true, 260},     {"index.html", false, 260},
                          {"a.b.c", false, 260},       {"page.htm", false, 12},     {"README", false, 260},
                          {"LONGNAME.HTM", true, 260}, {"longname.htm", false, 260}};
  uint32_t seed = 12345;
  for (int i = 0; i < 600; ++i) {
    seed = seed * 1103515245u + 12345u;
    // The first seed computed is 3554416254: shifted by 16 it is 54236, which modulo 11 picks
    // entry 6, a.b.c. Shifted by 8 it leaves 3 modulo 5, so that name is handed out.
    const Request& request = pool[(seed >> 16) % (sizeof pool / sizeof pool[0])];
    SCOPED_TRACE(std::to_string(i) + " " + request.name);
    char expected[kUniqueNameRoom];
    char given[kUniqueNameRoom];
    uniqueName(request.name, *set, request.shortForm, expected, request.capacity);
    ASSERT_TRUE(names->uniqueName(request.name, request.shortForm, given, request.capacity));
    ASSERT_STREQ(given, expected);
    // Most names made are handed out; some are not.
    if ((seed >> 8) % 5 == 0) continue;
    // Both sides take in the name or neither does. One passed over stays free, so a remembered
    // counter must not treat it as used.
    addToSet(set.get(), given);
    ASSERT_NE(names->claim(given), nullptr);
  }
}
