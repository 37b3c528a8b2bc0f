// zevo-helpmap on help files that Halibut writes: the context numbers and
// ALink keywords it adds are read back through the file's own tables, the
// rest of the file stays as Halibut wrote it, and damaged input is refused.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <functional>
#include <string>
#include <vector>

#include "help_map.h"
#include "test_paths.h"
#include "winhelp_btree.h"
#include "winhelp_file.h"

namespace {

// Runs a command with its output in a file; its exit status.
int run(const std::string& command, const std::string& output) {
  // The command goes through the shell, so callers put paths in single quotes, and a path holding
  // such a quote would end the argument early. The order of the redirections matters: 2>&1 after
  // the file sends error messages into the same file, which the failure messages then show.
  int status = system((command + " >'" + output + "' 2>&1").c_str());
  // A tool that dies from a signal has no exit status; -1 keeps it apart from the statuses 0, 1
  // and 2 the tests expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Returns the path even when Halibut fails, since the expectation only records the failure and its
// log; the caller then fails on reading the file. The output name is fixed, so a second build in
// the same folder replaces the first.
std::string buildHelp(const std::string& folder, const std::string& source) {
  std::string help = joinPath(folder, "built.hlp");
  std::string log = joinPath(folder, "halibut.log");
  EXPECT_EQ(run(std::string(ZEVO_HALIBUT) + " --winhelp='" + help + "' '" + source + "'", log), 0) << readTestFile(log);
  return help;
}

// Expectations rather than assertions, because an ASSERT macro returns without a value and so
// cannot stand in a function that returns one. After a failure the caller gets whatever was filled
// in up to then.
WinHelpFile readHelp(const std::string& path) {
  Bytes bytes;
  WinHelpFile file;
  std::string error;
  EXPECT_TRUE(readWholeBinaryFile(path, &bytes)) << path;
  EXPECT_TRUE(readWinHelpFile(bytes, &file, &error)) << error;
  return file;
}

HelpMap parseMap(const std::string& text) {
  HelpMap map;
  std::string error;
  EXPECT_TRUE(parseHelpMap(text, &map, &error)) << error;
  return map;
}

// The file after a write and a fresh read, as a program would get it.
WinHelpFile writtenAndReadBack(const WinHelpFile& file) {
  Bytes bytes;
  std::string error;
  EXPECT_TRUE(writeWinHelpFile(file, &bytes, &error)) << error;
  WinHelpFile back;
  EXPECT_TRUE(readWinHelpFile(bytes, &back, &error)) << error;
  return back;
}

using KeyAndTitle = std::pair<std::string, std::string>;

// Leaves out the topic offsets, which depend on Halibut's layout, and keeps the order, so a
// comparison with the result checks the order as well.
std::vector<KeyAndTitle> keysAndTitles(const std::vector<MappedTopic>& topics) {
  std::vector<KeyAndTitle> pairs;
  for (const MappedTopic& topic : topics) pairs.emplace_back(topic.key, topic.title);
  return pairs;
}

// Each test gets a scratch folder and a help file freshly built from the fixture. The original
// stays unmapped throughout: mapped() changes a copy, so tests can compare the two.
class HelpMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = makeScratchFolder();
    original = readHelp(buildHelp(folder, testDataPath("help/fixture.but")));
    map = parseMap(readTestFile(testDataPath("help/fixture.map")));
  }

  // The result has been through bytes and back, so what the tests see is what the writer really
  // stored, not what applyHelpMap left in memory.
  WinHelpFile mapped() {
    WinHelpFile file = original;
    std::string error;
    EXPECT_TRUE(applyHelpMap(map, &file, &error)) << error;
    return writtenAndReadBack(file);
  }

  std::string folder;
  WinHelpFile original;
  HelpMap map;
};

TEST_F(HelpMapTest, NumbersAndKeywordsOpenTheTopicsTheMapNames) {
  WinHelpFile file = mapped();
  MappedTopics topics;
  std::string error;
  ASSERT_TRUE(readMappedTopics(file, &topics, &error)) << error;
  // Numbers in ascending order; keywords in the order of the keyword tree,
  // each keyword's topics as the map gives them.
  EXPECT_EQ(keysAndTitles(topics.contexts), (std::vector<KeyAndTitle>{
                                                {"7", "Section 1.1: Alpha one"},
                                                {"12", "Chapter 1: Alpha"},
                                                {"13", "Chapter 1: Alpha"},
                                                {"30", "Section 1.1.1: A topic with an odd name"},
                                            }));
  // The order shows two rules. "other" comes before "SHOWME", though plain byte order would put
  // capitals first, so the tree sorts without regard to case. Under SHOWME, Beta comes before
  // Alpha one, which is the map's order and not the order of the chapters.
  EXPECT_EQ(keysAndTitles(topics.keywords), (std::vector<KeyAndTitle>{
                                                {"other", "Chapter 1: Alpha"},
                                                {"SHOWME", "Chapter 2: Beta"},
                                                {"SHOWME", "Section 1.1: Alpha one"},
                                            }));

  // Titles alone could hide a number that leads to the wrong place, so the offsets the map
  // resolves to are compared with those stored in the file. The equal sizes must be asserted
  // first, as the loop indexes both lists.
  MappedTopics meant;
  ASSERT_TRUE(resolveHelpMap(map, file, &meant, &error)) << error;
  ASSERT_EQ(meant.contexts.size(), topics.contexts.size());
  for (size_t i = 0; i < meant.contexts.size(); ++i)
    EXPECT_EQ(meant.contexts[i].topicOffset, topics.contexts[i].topicOffset) << meant.contexts[i].key;
}

TEST_F(HelpMapTest, TheRestOfTheFileStaysAsTheCompilerWroteIt) {
  WinHelpFile file = mapped();
  std::vector<std::string> names;
  for (const InternalFile& internal : file.files) names.push_back(internal.name);
  // The directory stays in name order with the new files in their places.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (const char* added : {"|AWBTREE", "|AWDATA", "|CTXOMAP"}) EXPECT_NE(findInternalFile(file, added), nullptr);
  for (const InternalFile& before : original.files) {
    // The context table is the one file of Halibut's that the map is meant to change, so its
    // contents may differ.
    if (before.name == "|CTXOMAP") continue;
    const InternalFile* after = findInternalFile(file, before.name);
    ASSERT_NE(after, nullptr) << before.name;
    EXPECT_TRUE(after->data == before.data) << before.name;
    EXPECT_EQ(after->flags, before.flags) << before.name;
  }
  // Three files were looked for above but the count grows by two: |CTXOMAP takes the place of the
  // one Halibut wrote, while the two keyword tables are new.
  EXPECT_EQ(file.files.size(), original.files.size() + 2);
}

TEST_F(HelpMapTest, ApplyingAgainReplacesWhatAnEarlierMapAdded) {
  WinHelpFile once = mapped();
  WinHelpFile twice = once;
  std::string error;
  ASSERT_TRUE(applyHelpMap(map, &twice, &error)) << error;
  // Comparing the written bytes covers the directory and the tables together: a leftover or
  // doubled entry from the first run would make the second file differ.
  Bytes onceBytes, twiceBytes;
  ASSERT_TRUE(writeWinHelpFile(once, &onceBytes, &error));
  ASSERT_TRUE(writeWinHelpFile(twice, &twiceBytes, &error));
  EXPECT_TRUE(onceBytes == twiceBytes);

  // A map without keywords takes the keyword tables away again.
  ASSERT_TRUE(applyHelpMap(parseMap("context 1 beta\n"), &twice, &error)) << error;
  WinHelpFile numbersOnly = writtenAndReadBack(twice);
  EXPECT_EQ(findInternalFile(numbersOnly, "|AWBTREE"), nullptr);
  EXPECT_EQ(findInternalFile(numbersOnly, "|AWDATA"), nullptr);
  MappedTopics topics;
  ASSERT_TRUE(readMappedTopics(numbersOnly, &topics, &error)) << error;
  // The earlier numbers 7, 12, 13 and 30 must be gone: a new map replaces the table and does not
  // merge into it.
  EXPECT_EQ(keysAndTitles(topics.contexts), (std::vector<KeyAndTitle>{{"1", "Chapter 2: Beta"}}));
  EXPECT_TRUE(topics.keywords.empty());
}

TEST_F(HelpMapTest, ATopicMissingFromTheFileIsRefused) {
  WinHelpFile file = original;
  std::string error;
  // Alpha exists in the fixture and gamma does not, so one good line before the bad one does not
  // save the map, and the message must name the topic that is missing.
  EXPECT_FALSE(applyHelpMap(parseMap("context 1 alpha\ncontext 2 gamma\n"), &file, &error));
  EXPECT_NE(error.find("gamma"), std::string::npos) << error;
  EXPECT_FALSE(applyHelpMap(parseMap("alink K alpha delta\n"), &file, &error));
  EXPECT_NE(error.find("delta"), std::string::npos) << error;
}

// Hundreds of topics: Halibut's |CONTEXT and |TTLBTREE then take several
// pages under an index page.
TEST(HelpMap, TopicsAreFoundInTreesOfSeveralPages) {
  std::string folder = makeScratchFolder();
  std::string source = "\\title Many\n\n";
  std::string mapText;
  const int kChapters = 300;
  for (int i = 1; i <= kChapters; ++i) {
    std::string name = "topic_" + std::to_string(i);
    source +=
        "\\C{" + name + "} Topic number " + std::to_string(i) + "\n\n\\cfg{winhelp-topic}{" + name + "}\n\nText.\n\n";
    // Every seventh chapter gets a number, from 1007 for topic_7 to 1294 for topic_294, so the
    // lookups are spread over the pages of the tree.
    if (i % 7 == 0) mapText += "context " + std::to_string(1000 + i) + " " + name + "\n";
  }
  std::string sourcePath = joinPath(folder, "many.but");
  ASSERT_TRUE(writeTestFile(sourcePath, source));
  WinHelpFile file = readHelp(buildHelp(folder, sourcePath));
  const InternalFile* contexts = findInternalFile(file, "|CONTEXT");
  ASSERT_NE(contexts, nullptr);
  // The 16-bit number at offset 32 of the tree's header is its count of levels: 1 means a lone
  // leaf page, 2 an index page above the leaves. Without this check the test could pass on a small
  // tree and prove nothing about the descent.
  ASSERT_GE(readUint16(contexts->data, 32), 2) << "the fixture should give |CONTEXT an index level";

  std::string error;
  HelpMap map = parseMap(mapText);
  ASSERT_TRUE(applyHelpMap(map, &file, &error)) << error;
  MappedTopics topics;
  ASSERT_TRUE(readMappedTopics(writtenAndReadBack(file), &topics, &error)) << error;
  // 300 / 7 rounds down to 42, the count of multiples of 7 up to 300.
  ASSERT_EQ(topics.contexts.size(), static_cast<size_t>(kChapters / 7));
  for (const MappedTopic& topic : topics.contexts) {
    // The number gives the chapter back: 1007 leads to 7, whose title must be "Chapter 7: Topic
    // number 7". A lookup that landed on a neighbouring entry would show another title.
    int chapter = std::stoi(topic.key) - 1000;
    EXPECT_EQ(topic.title, "Chapter " + std::to_string(chapter) + ": Topic number " + std::to_string(chapter));
  }
}

// The cases pin down the limits: 0 is refused, and so is 4294967296, one more than 32 bits hold.
// Blank and comment lines count towards the line number, and keywords that differ only in case, as
// KEY and key, are the same keyword.
TEST(HelpMap, MapErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"context 12\n", "line 1: expected: context NUMBER TOPIC"},
      {"# fine\ncontext x topic\n", "line 2: expected: context NUMBER TOPIC"},
      {"context 0 topic\n", "line 1: expected: context NUMBER TOPIC"},
      {"context 4294967296 topic\n", "line 1: expected: context NUMBER TOPIC"},
      {"context 5 a-b\n", "line 1: a topic is letters, digits, '.' and '_'"},
      {"context 5 a\n\ncontext 5 b\n", "line 3: context 5 is mapped twice"},
      {"alink KEY\n", "line 1: expected: alink KEYWORD TOPIC [TOPIC...]"},
      {"alink KEY a b/c\n", "line 1: a topic is letters, digits, '.' and '_'"},
      {"alink KEY a\nalink key b\n", "line 2: keyword key is given twice"},
      {"map 5 a\n", "line 1: unknown line \"map\""},
  };
  for (const Case& c : cases) {
    HelpMap map;
    std::string error;
    EXPECT_FALSE(parseHelpMap(c.text, &map, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  HelpMap map;
  std::string error;
  // The accepted counterpart: the largest 32-bit number, with leading and trailing blanks, a tab
  // as separator, an empty line and a comment.
  ASSERT_TRUE(parseHelpMap("  context  4294967295\tlast  \n\n# end\n", &map, &error)) << error;
  ASSERT_EQ(map.contexts.size(), 1u);
  EXPECT_EQ(map.contexts[0].number, 4294967295u);
  EXPECT_EQ(map.contexts[0].topic, "last");
}

TEST(WinHelpFile, DamagedFilesAreRefused) {
  std::string folder = makeScratchFolder();
  Bytes good;
  ASSERT_TRUE(readWholeBinaryFile(buildHelp(folder, testDataPath("help/fixture.but")), &good));
  // The file's header holds the directory's offset at byte 4; the damage below is placed relative
  // to it.
  uint32_t directory = readUint32(good, 4);
  // Writes the lowest byte first, as the file stores its numbers: 0x7FFFFFF0 becomes F0 FF FF 7F.
  auto setUint32 = [](Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  // Offsets in the directory's tree: its header follows the internal
  // file's 9 bytes; the first page follows the tree's 38.
  size_t tree = directory + 9;
  size_t firstPage = tree + 38;
  // In the first leaf page the entry count lies at byte 2, the next page's number at byte 6 and
  // the entries from byte 8. Page number 0 in the first page thus points to itself, and FF 7F
  // makes a count of 32767. The last case steps over the name |CONTEXT and its NUL, 9 bytes, to
  // reach that entry's file offset, so it relies on |CONTEXT being the first entry.
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
  } cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }},
      {"another magic number", [](Bytes& b) { b[0] ^= 1; }},
      {"cut in half", [](Bytes& b) { b.resize(b.size() / 2); }},
      {"directory past the end", [&](Bytes& b) { setUint32(b, 4, static_cast<uint32_t>(b.size() + 100)); }},
      {"directory without tree", [&](Bytes& b) { b[tree] ^= 0xFF; }},
      {"directory of another structure", [&](Bytes& b) { b[tree + 6] = 'L'; }},
      {"leaf chained to itself", [&](Bytes& b) { b[firstPage + 6] = 0, b[firstPage + 7] = 0; }},
      {"more entries than the page holds", [&](Bytes& b) { b[firstPage + 2] = 0xFF, b[firstPage + 3] = 0x7F; }},
      {"fewer entries than the tree says", [&](Bytes& b) { b[firstPage + 2] -= 1; }},
      {"a file past the end", [&](Bytes& b) { setUint32(b, firstPage + 8 + sizeof "|CONTEXT", 0x7FFFFFF0); }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one case's damage cannot be the reason another is
    // refused.
    Bytes bytes = good;
    c.damage(bytes);
    WinHelpFile file;
    std::string error;
    EXPECT_FALSE(readWinHelpFile(bytes, &file, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // The untouched bytes must still be read, which shows that the refusals above come from the
  // damage.
  WinHelpFile file;
  std::string error;
  EXPECT_TRUE(readWinHelpFile(good, &file, &error)) << error;
}

TEST(WinHelpFile, ADirectoryThatOutgrowsItsPageIsRefused) {
  WinHelpFile file;
  // The files are empty, so it is the directory that grows: the names alone come to 2490
  // characters. The refusal is expected on writing, when the page is laid out.
  for (int i = 0; i < 100; ++i) {
    InternalFile internal;
    internal.name = "|FILE_WITH_A_LONG_NAME_" + std::to_string(i);
    putInternalFile(&file, internal);
  }
  Bytes bytes;
  std::string error;
  EXPECT_FALSE(writeWinHelpFile(file, &bytes, &error));
  EXPECT_EQ(error, "directory: the entries do not fit in one page");
}

// The tool as the build runs it.
TEST(HelpMapTool, AppliesChecksAndLists) {
  std::string folder = makeScratchFolder();
  std::string built = buildHelp(folder, testDataPath("help/fixture.but"));
  std::string mapped = joinPath(folder, "mapped.hlp");
  std::string output = joinPath(folder, "output.txt");
  std::string tool = std::string(ZEVO_HELPMAP_TOOL) + " ";
  std::string map = "'" + testDataPath("help/fixture.map") + "' ";

  // Asserted, since the calls below read the mapped file it writes.
  ASSERT_EQ(run(tool + "apply " + map + "'" + built + "' '" + mapped + "'", output), 0) << readTestFile(output);
  // Check and list must both print exactly this. The context lines have the form that
  // expectedTitles() of the viewer test takes apart.
  const std::string expected =
      "context 7\tSection 1.1: Alpha one\n"
      "context 12\tChapter 1: Alpha\n"
      "context 13\tChapter 1: Alpha\n"
      "context 30\tSection 1.1.1: A topic with an odd name\n"
      "alink other\tChapter 1: Alpha\n"
      "alink SHOWME\tChapter 2: Beta\n"
      "alink SHOWME\tSection 1.1: Alpha one\n";
  EXPECT_EQ(run(tool + "check " + map + "'" + mapped + "'", output), 0);
  EXPECT_EQ(readTestFile(output), expected);
  EXPECT_EQ(run(tool + "list '" + mapped + "'", output), 0);
  EXPECT_EQ(readTestFile(output), expected);

  // A map that says otherwise than the file, and a file without numbers.
  std::string otherMap = joinPath(folder, "other.map");
  // This map differs from the file in number 7, which it gives to alpha while the file opens Alpha
  // one; it also has no keywords. The message must name the number and the title it really opens.
  ASSERT_TRUE(writeTestFile(otherMap, "context 7 alpha\ncontext 12 alpha\ncontext 13 alpha\ncontext 30 odd.Name_9\n"));
  EXPECT_EQ(run(tool + "check '" + otherMap + "' '" + mapped + "'", output), 1);
  EXPECT_NE(readTestFile(output).find("context numbers: 7 opens \"Section 1.1: Alpha one\""), std::string::npos)
      << readTestFile(output);
  // The file straight from Halibut lacks the map's numbers and keywords, so the check must fail on
  // it too.
  EXPECT_EQ(run(tool + "check " + map + "'" + built + "'", output), 1);

  EXPECT_EQ(run(tool + "apply " + map + "'" + joinPath(folder, "none.hlp") + "' '" + mapped + "'", output), 1);
  EXPECT_NE(readTestFile(output).find("none.hlp: cannot be read"), std::string::npos) << readTestFile(output);
  // Without the input and output files the command line itself is wrong, which gives status 2;
  // status 1 stands for input that was refused or does not match.
  EXPECT_EQ(run(tool + "apply " + map, output), 2);
}

}  // namespace
