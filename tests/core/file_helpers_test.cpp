/*
 * Checks the file helpers against real files in a fresh scratch folder, and the choice of unused
 * names against sets held in memory. The file tests write their input, call one helper and compare
 * bytes, lengths or result codes, including what happens when a source or folder is missing. The
 * naming tests fill a set with taken names and look at the counter, the cut and the letter case of
 * the name that comes back. Sets and file texts returned by the helpers are released by the test
 * that asked for them.
 */
#include "extract/file_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_paths.h"

namespace {

std::vector<std::string> namesOf(const ItemArray& set) {
  std::vector<std::string> names;
  for (NamedItem* item : set) names.push_back(item->name());
  return names;
}

// The set is allocated here and handed to the caller, who must delete it.
ItemArray* nameSet(std::initializer_list<const char*> names) {
  auto* set = new ItemArray(nullptr, 10, 10, {true, true, false});
  for (const char* name : names) set->addText(name);
  return set;
}

// The buffer limits a result to 259 characters and the terminator; the test of long names counts
// on exactly this size.
std::string unique(const char* name, const ItemArray& set, bool shortForm) {
  char out[260];
  uniqueName(name, set, shortForm, out, sizeof out);
  return out;
}

}  // namespace

TEST(FileHelpers, ReadWholeFileHonoursTheLimit) {
  std::string folder = makeScratchFolder();
  std::string small = joinPath(folder, "small.htm");
  std::string large = joinPath(folder, "large.htm");
  ASSERT_TRUE(writeTestFile(small, std::string(100, 'a')));
  std::string bytes(5000, 'b');
  bytes[10] = 0;  // a NUL inside the file stays in the buffer
  ASSERT_TRUE(writeTestFile(large, bytes));

  struct Case {
    const std::string* path;
    int32_t limit;
    int32_t expected;
  };
  // A limit of -1 reads the whole file, 0 gives an empty text rather than null, and any other
  // limit caps the length: 5000 bytes with limit 1023 give 1023. A file of exactly the limit, 100
  // of 100, comes back whole.
  const Case cases[] = {
      {&small, 1023, 100}, {&large, 1023, 1023}, {&large, -1, 5000}, {&large, 0, 0}, {&small, 100, 100}};
  for (const Case& c : cases) {
    int32_t length = -1;
    char* text = readWholeFile(c.path->c_str(), c.limit, &length);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(length, c.expected);
    // The byte behind the reported length must be 0, so the buffer is one byte larger than the
    // text even when the limit cut it.
    EXPECT_EQ(text[c.expected], 0);
    // Byte 11 follows the NUL at 10, so finding it shows that reading did not stop there. The
    // guard skips the empty read, which has no such byte.
    if (c.path == &large && c.expected > 11) {
      EXPECT_EQ(text[11], 'b');
    }
    releaseFileText(text);
  }
  // A missing file gives null, unlike an empty read, and releasing null is allowed.
  EXPECT_EQ(readWholeFile(joinPath(folder, "missing.htm").c_str(), -1), nullptr);
  releaseFileText(nullptr);
}

TEST(FileHelpers, FilesAndFolders) {
  std::string folder = makeScratchFolder();
  std::string file = joinPath(folder, "page.htm");
  ASSERT_TRUE(writeTestFile(file, "x"));
  EXPECT_TRUE(isFolder(folder.c_str()));
  EXPECT_FALSE(isFile(folder.c_str()));
  EXPECT_TRUE(isFile(file.c_str()));
  EXPECT_FALSE(isFolder(file.c_str()));
  EXPECT_FALSE(isFile(joinPath(folder, "none").c_str()));
  // An empty path and a null path are answered with false instead of being an error.
  EXPECT_FALSE(isFolder(""));
  EXPECT_FALSE(isFile(nullptr));
}

TEST(FileHelpers, ListFolderSortsWithoutCaseAndLeavesOutMaskedEntries) {
  std::string folder = makeScratchFolder();
  for (const char* name : {"b.htm", "A.GIF", "c.txt"}) ASSERT_TRUE(writeTestFile(joinPath(folder, name), "x"));
  std::string pattern = folder + "\\*.*";

  ItemArray* files = listFolder(pattern.c_str(), 0x10);
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(namesOf(*files), (std::vector<std::string>{"A.GIF", "b.htm", "c.txt"}));
  int32_t index;
  // The lookup in the sorted list ignores case too: "B.HTM" finds the entry "b.htm".
  EXPECT_TRUE(files->findKey("B.HTM", &index));
  delete files;

  // Without a mask, "." and ".." are listed too, as the system lists them.
  ItemArray* all = listFolder(pattern.c_str(), 0);
  ASSERT_NE(all, nullptr);
  // Three files plus "." and ".." make five.
  EXPECT_EQ(all->count(), 5);
  delete all;

  // A pattern without matches gives an empty set, while a folder that does not exist gives null,
  // so a caller can tell the two apart.
  ItemArray* none = listFolder((folder + "\\*.xyz").c_str(), 0);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->count(), 0);
  delete none;

  EXPECT_EQ(listFolder((folder + "\\no-such-folder\\*.*").c_str(), 0), nullptr);
}

TEST(FileHelpers, CopyFileCopiesEveryByte) {
  std::string folder = makeScratchFolder();
  std::string source = joinPath(folder, "source.bin");
  std::string target = joinPath(folder, "target.bin");
  std::string bytes;
  // Steps of 7 run through all 256 byte values before repeating, so NUL and line ends are among
  // them. A copy that treated the content as text would not come out equal.
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(i * 7);
  ASSERT_TRUE(writeTestFile(source, bytes));
  EXPECT_EQ(copyFile(source.c_str(), target.c_str()), kSuccess);
  EXPECT_EQ(readTestFile(target), bytes);
}

// The source has to be opened before the target is touched; creating the target first would
// already have emptied the user's file.
TEST(FileHelpers, CopyFileFromAMissingSourceLeavesTheTargetAlone) {
  std::string folder = makeScratchFolder();
  std::string target = joinPath(folder, "users-file.htm");
  ASSERT_TRUE(writeTestFile(target, "keep me"));
  EXPECT_EQ(copyFile(joinPath(folder, "deleted.htm").c_str(), target.c_str()), kFilesNotCopied);
  EXPECT_EQ(readTestFile(target), "keep me");
}

TEST(FileHelpers, CopyFileIntoAMissingFolderFails) {
  std::string folder = makeScratchFolder();
  std::string source = joinPath(folder, "source.bin");
  ASSERT_TRUE(writeTestFile(source, "x"));
  EXPECT_EQ(copyFile(source.c_str(), joinPath(joinPath(folder, "none"), "t.bin").c_str()), kFilesNotCopied);
}

TEST(FileHelpers, CopyFilePumpsMessagesPerBlock) {
  std::string folder = makeScratchFolder();
  std::string source = joinPath(folder, "source.bin");
  ASSERT_TRUE(writeTestFile(source, std::string(3000, 'x')));
  // The pump is a plain function without captures, so its counter must be static. It is reset by
  // hand because a static keeps its value when the test runs again in one process.
  static int pumped;
  pumped = 0;
  setMessagePump([] {
    ++pumped;
    return false;  // a cancel is only noticed by the caller after the copy
  });
  EXPECT_EQ(copyFile(source.c_str(), joinPath(folder, "t.bin").c_str()), kSuccess);
  // The pump is global state and is removed before the checks, so later tests do not call it.
  // Without one, pumpMessages answers true, meaning carry on.
  setMessagePump(nullptr);
  EXPECT_EQ(pumped, 3);
  EXPECT_TRUE(pumpMessages());
}

// The counter starts at 1 and goes before the last dot, or at the end when there is none. The
// plain name is never offered: "other.htm" is free here and still becomes "other (1).htm".
TEST(FileHelpers, UniqueNameLongForm) {
  ItemArray* set = nameSet({"Page.HTM", "page (1).htm", "README"});
  EXPECT_EQ(unique("page.htm", *set, false), "page (2).htm");
  EXPECT_EQ(unique("README", *set, false), "README (1)");
  EXPECT_EQ(unique("a.b.c", *set, false), "a.b (1).c");
  EXPECT_EQ(unique("other.htm", *set, false), "other (1).htm");
  delete set;
  // Clashes are found without regard to case, as the file system finds them.
  ItemArray* upper = nameSet({"PAGE (1).HTM", "Page (3).Htm"});
  // The lowest free number is taken, not the one after the highest: 1 and 3 are in use, so 2 fits
  // the gap.
  EXPECT_EQ(unique("page.htm", *upper, false), "page (2).htm");
  delete upper;
  ItemArray* shortNames = nameSet({"index~1.htm"});
  EXPECT_EQ(unique("INDEX.HTM", *shortNames, true), "INDEX~2.HTM");
  delete shortNames;
}

// A name at the length limit makes room for its counter in the base: a
// counter cut off could give a name that is already there.
TEST(FileHelpers, UniqueNameOfALongNameKeepsItsCounterAndExtension) {
  const std::string base(255, 'a');
  ItemArray* set = nameSet({(base + ".htm").c_str()});
  std::string first = unique((base + ".htm").c_str(), *set, false);
  // The full name already has 255 + 4 = 259 characters. The counter needs 4 more, so the base
  // shrinks to 251, and 251 + 4 + 4 is 259 again.
  EXPECT_EQ(first, base.substr(0, 251) + " (1).htm");
  set->addText(first.c_str());
  EXPECT_EQ(unique((base + ".htm").c_str(), *set, false), base.substr(0, 251) + " (2).htm");
  // An extension that fills the room on its own loses its end, never a
  // trailing dot or space left behind.
  std::string extension = "." + std::string(256, 'x');
  // The base "a" with its counter takes 5 characters and the dot one, which leaves room for 253 of
  // the 256 letters.
  std::string cut = unique(("a" + extension).c_str(), *set, false);
  EXPECT_EQ(cut.size(), 259u);
  EXPECT_EQ(cut.substr(0, 5), " (1).");
  delete set;
}

// The base, counter included, is kept to 8 characters. "LONGNAME" loses two letters to make room
// for "~1", "INDEX" fits as it is, and an empty base leaves the counter alone.
TEST(FileHelpers, UniqueNameShortForm) {
  ItemArray* empty = nameSet({});
  EXPECT_EQ(unique("INDEX.HTM", *empty, true), "INDEX~1.HTM");
  EXPECT_EQ(unique("LONGNAME.HTM", *empty, true), "LONGNA~1.HTM");
  EXPECT_EQ(unique(".HTM", *empty, true), "~1.HTM");
  delete empty;

  ItemArray* taken = nameSet({});
  ItemArray* longTaken = nameSet({});
  // With 1 to 9 taken the counter grows to two digits. "INDEX~10" just fills the 8 characters,
  // whereas the longer base must give up one more letter and becomes "LONGN~10".
  for (int i = 1; i <= 9; ++i) {
    taken->addText(("INDEX~" + std::to_string(i) + ".HTM").c_str());
    longTaken->addText(("LONGNA~" + std::to_string(i) + ".HTM").c_str());
  }
  EXPECT_EQ(unique("INDEX.HTM", *taken, true), "INDEX~10.HTM");
  EXPECT_EQ(unique("LONGNAME.HTM", *longTaken, true), "LONGN~10.HTM");
  delete taken;
  delete longTaken;
}
