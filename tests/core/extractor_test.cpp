#include "extract/extractor.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <direct.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <map>
#include <string>
#include <vector>

#include "cache/document_store.h"
#include "extract/file_helpers.h"
#include "platform/platform.h"
#include "store_fixture.h"
#include "test_paths.h"

namespace {

using Files = std::map<std::string, std::string>;

// Every file of a folder with its bytes (folders as "<folder>"), named in
// the program's code page as the job named it (on POSIX the names on disk
// are UTF-8).
Files filesIn(const std::string& folder) {
  Files files;
  struct Listing {
    const std::string* folder;
    Files* files;
  } listing{&folder, &files};
  platform::listFolderEntries(
      joinPath(folder, "*.*").c_str(),
      [](const platform::FolderEntry& entry, void* user) {
        auto* into = static_cast<Listing*>(user);
        std::string name = entry.name;
        if (name == "." || name == "..") return true;
        char text[512];
        platform::textOfFileName(entry.name, text, sizeof text);
        (*into->files)[text] = (entry.attributes & platform::kAttributeDirectory)
                                   ? "<folder>"
                                   : readTestFile(joinPath(*into->folder, name));
        return true;
      },
      &listing);
  return files;
}

const char kMissingPage[] =
    "<html>\r\n<head>\r\n<title>Missing</title>\r\n</head>\r\n<body>\r\n<h1 align=center>Zevoscope</h1>\r\n"
    "<h3 align=center>The requested link is not available.</h3>\r\n"
    "<h3 align=center>Select Back to return to the previous page.</h3>\r\n</body>\r\n</html>\r\n";

// Records what the job tells, and answers its questions from a list.
class RecordingHost : public ExtractionHost {
 public:
  uint32_t askDuplicate(const char* name, uint32_t answer) override {
    asked.push_back(name);
    shownAnswers.push_back(answer);
    uint32_t reply = answers.empty() ? answer : answers.front();
    if (!answers.empty() && answers.size() > 1) answers.erase(answers.begin());
    return reply;
  }
  bool cancelled() override { return cancelAfterQuestion && !asked.empty(); }
  void showItem(const char* url, const char*) override { shown.push_back(url); }
  void fileSaved(const char* url, const char* name) override {
    saved.push_back(std::string(url ? url : "missing") + "\t" + name);
    if (onSaved) onSaved();
  }

  std::vector<uint32_t> answers;
  bool cancelAfterQuestion = false;
  std::vector<std::string> asked;
  std::vector<uint32_t> shownAnswers;
  std::vector<std::string> shown;
  std::vector<std::string> saved;
  void (*onSaved)() = nullptr;
};

class ExtractorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = makeScratchFolder();
    ASSERT_TRUE(writeTestFile(joinPath(scratch, "keep"), "x"));
    freshTarget();
    test = std::make_unique<TestStore>(joinPath(scratch, "ZEVO.INI"), fixturePath("save"));
    ASSERT_EQ(loadDocuments(&test->store), 0);
  }

  // A new, empty target folder, for each case of a table.
  void freshTarget() {
    target = joinPath(scratch, "out" + std::to_string(targets++));
    ASSERT_TRUE(makeTestFolder(target));
  }

  // The targets go with their files: the folder remover of the tests under
  // Wine leaves a folder alone that holds a name beginning with "..".
  void TearDown() override {
    setMessagePump(nullptr);
    for (int i = 0; i < targets; ++i) {
      std::string folder = joinPath(scratch, "out" + std::to_string(i));
      for (const auto& file : filesIn(folder)) platform::deleteFile(joinPath(folder, file.first).c_str());
#ifdef _WIN32
      _rmdir(folder.c_str());
#else
      rmdir(folder.c_str());
#endif
    }
  }

  Document* document(const char* url) {
    Document* found = findDocument(test->store.cacheRoot, url);
    EXPECT_NE(found, nullptr) << url;
    return found;
  }

  // Saves the documents as several selected documents are saved.
  MessageCode save(std::initializer_list<const char*> urls, uint32_t options, ExtractionHost* host = nullptr) {
    MessageCode code = kOutOfMemory;
    Extractor* extractor = createExtractor(test->store, target.c_str(), options, host, &code);
    if (!extractor) return code;
    for (const char* url : urls) {
      if (Document* found = document(url)) addDocument(extractor, found);
    }
    code = runExtraction(extractor);
    destroyExtractor(extractor);
    return code;
  }

  // Saves one document as Save As saves it: under the name the user typed,
  // or its own where `typed` is null.
  MessageCode saveOne(const char* url, uint32_t options, const char* typed) {
    MessageCode code = kOutOfMemory;
    Extractor* extractor = createExtractor(test->store, target.c_str(), options, nullptr, &code);
    if (!extractor) return code;
    auto* item = new SaveItem(document(url), (options & save_options::kShortFileNames) != 0);
    if (typed) {
      EXPECT_TRUE(item->setLocalName(typed)) << typed;
      item->addFlags(SaveItem::kNamedByUser);
    }
    EXPECT_EQ(addItem(extractor, item), 0);
    code = runExtraction(extractor);
    destroyExtractor(extractor);
    return code;
  }

  std::string scratch;
  std::string target;
  int targets = 0;
  std::unique_ptr<TestStore> test;
};

constexpr uint32_t kDefaults = save_options::kDefault;

}  // namespace

TEST_F(ExtractorTest, RewritesEachKindOfLinkAsTheOptionsSay) {
  using namespace save_options;
  struct Case {
    const char* url;
    uint32_t options;
    const char* page;                // the page's saved name
    const char* saved;               // its text
    std::vector<std::string> files;  // every file of the folder
  };
  const Case cases[] = {
      {"http://www.site.test/links.html",
       kDefaults,
       "links.html",
       "<A HREF=\"page.htm\">p</A> <a href=\"links.html#top\">t</a> <a href=\"\">e</a> "
       "<A HREF=\"mailto:x@y.test\">m</A> <a href=\"missing.htm#{http://www.site.test/new.htm}\">n</a>",
       {"links.html", "missing.htm", "page.htm"}},
      // Nothing followed, nothing replaced: every link becomes absolute.
      {"http://www.site.test/links.html",
       0,
       "links.html",
       "<A HREF=\"http://www.site.test/page.htm\">p</A> <a href=\"http://www.site.test/links.html#top\">t</a> "
       "<a href=\"\">e</a> <A HREF=\"mailto:x@y.test\">m</A> <a href=\"http://www.site.test/new.htm\">n</a>",
       {"links.html"}},
      {"http://www.site.test/media.html",
       kDefaults,
       "media.html",
       "<img src=\"logo.gif\"><img src=\"missing#{http://www.site.test/gone.gif}\"><img src=\"logo.gif\" ><body >",
       {"logo.gif", "media.html", "missing.htm"}},
      // Without the media options nothing is dropped.
      {"http://www.site.test/media.html",
       kTextFollowInternal | kTextReplaceBroken,
       "media.html",
       "<img src=\"http://www.site.test/logo.gif\"><img src=\"http://www.site.test/gone.gif\">"
       "<img src=\"http://www.site.test/logo.gif\" lowsrc=\"http://www.site.test/low.gif\">"
       "<embed src=\"http://www.site.test/sound.mid\"><body background=\"http://www.site.test/bg.gif\">",
       {"media.html"}},
      {"http://www.site.test/base.html", kDefaults, "base.html", "<a href=\"sub.htm\">s</a>", {"base.html", "sub.htm"}},
      // The code base of each applet's own tag, wherever it stands in it.
      {"http://www.site.test/applet.html",
       kDefaults,
       "applet.html",
       "<applet code=\"Main.class\" ></applet><applet code=\"Top.class\"></applet>",
       {"Main.class", "Top.class", "applet.html"}},
      // A directory's link finds the cached directory, its default page or
      // the cached name without the slash; a file the cached file with a
      // query.
      {"http://www.site.test/match.html",
       kDefaults,
       "match.html",
       "<a href=\"dir.htm\">d</a><a href=\"q.htm\">q</a><a href=\"index.html\">i</a><a href=\"sub.htm\">s</a>",
       {"dir.htm", "index.html", "match.html", "q.htm", "sub.htm"}},
      {"http://www.site.test/outward.html",
       kDefaults,
       "outward.html",
       "<a href=\"far.htm\">f</a><img src=\"far.gif\">",
       {"far.gif", "far.htm", "outward.html"}},
      {"http://www.site.test/outward.html",
       kTextFollowInternal | kTextReplaceBroken | kMediaFollowInternal | kMediaReplaceBroken,
       "outward.html",
       "<a href=\"missing.htm#{http://www.other.test/far.htm}\">f</a>"
       "<img src=\"missing#{http://www.other.test/far.gif}\">",
       {"missing.htm", "outward.html"}},
      // Two documents of one name: the second gets a counter, unasked.
      {"http://www.site.test/twins.html",
       kDefaults,
       "twins.html",
       "<a href=\"page.htm\">1</a><a href=\"page (1).htm\">2</a>",
       {"page (1).htm", "page.htm", "twins.html"}},
      {"http://www.site.test/twins.html",
       kDefaults | kShortFileNames,
       "TWINS.HTM",
       "<a href=\"PAGE.HTM\">1</a><a href=\"PAGE~1.HTM\">2</a>",
       {"PAGE.HTM", "PAGE~1.HTM", "TWINS.HTM"}},
      // A quoted value runs to its closing quote, ">" and tags inside it
      // too, as a browser reads it; what follows a value stays as it was.
      {"http://www.site.test/open.html",
       kDefaults,
       "open.html",
       "<a href=\"missing.htm#{http://www.site.test/page.htm&gt;x&lt;/a&gt;&lt;IMG SRC=}\"logo.gif\"   ALT=y>",
       {"missing.htm", "open.html"}},
      // Rewritten values never end a value or a tag where the cached page
      // did not: no script and no attribute appears.
      {"http://www.site.test/hostile.html",
       kDefaults,
       "hostile.html",
       "<img src=\"missing#{http://www.site.test/a&gt;b}\" alt=\"<script>alert(1)</script>\">"
       "<a href=\"missing.htm#{http://www.site.test/x.htm#%22&gt;&lt;script&gt;alert(2)&lt;/script&gt;}\">x</a>"
       "<a href=\"missing.htm#{http://www.site.test/y.htm%22 onmouseover=%22alert(3)}\">y</a>",
       {"hostile.html", "missing.htm"}},
      // References are decoded before the lookup, as the browser decodes
      // them; "&" in a written value is a reference again.
      {"http://www.site.test/refs.html",
       kDefaults,
       "refs.html",
       "<a href=\"list.htm\">l</a><a href=\"caf\xE9.html\">c</a><a href=\"x&amp;copy.htm\">x</a>"
       "<a href=\"page.htm\">p</a><a href=\"list (1).htm\">q</a>",
       {"caf\xE9.html", "list (1).htm", "list.htm", "page.htm", "refs.html", "x&copy.htm"}},
      {"http://www.site.test/refs.html",
       0,
       "refs.html",
       "<a href=\"http://www.site.test/list.htm?a=1&amp;b=2\">l</a><a href=\"http://www.site.test/caf\xE9.html\">c</a>"
       "<a href=\"http://www.site.test/x&amp;copy.htm\">x</a><a href=\"http://www.site.test/page.htm\">p</a>"
       "<a href=\"http://www.site.test/list.htm?a=1&amp;copy=2\">q</a>",
       {"refs.html"}},
      // Single-quoted and unquoted values; blanks at either end inside the
      // quotes, and tabs and line ends anywhere, are no part of the URL.
      {"http://www.site.test/quotes.html",
       kDefaults,
       "quotes.html",
       "<a href=\"page.htm\">1</a><a href=\"page.htm\">2</a><a href=\"page.htm\">3</a><img src=\"logo.gif\">"
       "<IMG alt='src=a.gif' SRC = \"logo.gif\" >",
       {"logo.gif", "page.htm", "quotes.html"}},
      // Schemes nothing is cached for stay as they were written.
      {"http://www.site.test/schemes.html",
       kDefaults,
       "schemes.html",
       "<a href=\"javascript:alert(1)\">j</a><img "
       "src='data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7'>"
       "<a href=mailto:x@y.test>m</a><a href=\"news:comp.infosystems\">n</a><a href=\"about:blank\">a</a>"
       "<embed src=\"data:audio/x,1\"><a href=\" JavaScript:void(0)\">J</a>",
       {"schemes.html"}},
      // A base of another scheme than http, https, ftp or file is ignored.
      {"http://www.site.test/badbase.html",
       kDefaults,
       "badbase.html",
       "<a href=\"page.htm\">p</a><a href=\"page.htm\">q</a>",
       {"badbase.html", "page.htm"}},
      {"http://www.site.test/badbase.html",
       0,
       "badbase.html",
       "<a href=\"http://www.site.test/page.htm\">p</a><a href=\"http://www.site.test/page.htm\">q</a>",
       {"badbase.html"}},
      // A "<" before a dropped tag does not begin a tag with what follows.
      {"http://www.site.test/lessthan.html",
       kDefaults,
       "lessthan.html",
       "a<<!---->b<<!---->i>x</b>",
       {"lessthan.html"}},
      // An attribute left out behind one without value would give that one
      // the "=" that follows it, and one before another of its name would
      // let that one count: it stays, with a link to the missing page, and a
      // code base as written.
      {"http://www.site.test/bare.html",
       kDefaults,
       "bare.html",
       "<img alt lowsrc=\"missing#{http://www.site.test/low.gif}\" =x src=\"logo.gif\"><img alt >"
       "<applet code=\"Main.class\" nowrap codebase=classes =x></applet>"
       "<img lowsrc=\"missing#{http://www.site.test/low.gif}\" LOWSRC=\"javascript:alert(1)\">"
       "<applet bare  codebase=gone =x></applet>",
       {"Main.class", "bare.html", "logo.gif", "missing.htm"}},
      // A sound tag stays where leaving it out would change how the browser
      // builds the rest of the page: before a frameset, which an embed makes
      // it ignore, and in a page with SVG, whose content an embed ends.
      {"http://www.site.test/frames.html",
       kDefaults,
       "frames.html",
       "<embed src=\"missing#{http://www.site.test/gone.mid}\"><frameset><frame src=\"page.htm\"></frameset>",
       {"frames.html", "missing.htm", "page.htm"}},
      // An unknown <sound> opens the body, which the frameset then throws
      // away with the base behind it: without it the base would stay.
      {"http://www.site.test/soundframes.html",
       kDefaults,
       "soundframes.html",
       "<sound src=\"missing#{http://www.site.test/gone.wav}\"><base target=top><frameset><frame "
       "src=\"page.htm\"></frameset>",
       {"missing.htm", "page.htm", "soundframes.html"}},
      {"http://www.site.test/svg.html",
       kDefaults,
       "svg.html",
       "<sound src=\"missing#{http://www.site.test/gone.wav}\"><svg><embed "
       "src=\"missing#{http://www.site.test/gone.mid}\"></svg>",
       {"missing.htm", "svg.html"}},
      // A base longer than 4096 bytes is taken too.
      {"http://www.site.test/longbase.html",
       kDefaults,
       "longbase.html",
       "<a href=\"sub.htm\">s</a>",
       {"longbase.html", "sub.htm"}},
      // A quote inside a value cannot end the rewritten attribute.
      {"http://www.site.test/quote.html",
       kDefaults,
       "quote.html",
       "<a href=\"missing.htm#{http://www.site.test/say%22hi%22.htm}\">q</a>",
       {"missing.htm", "quote.html"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " options " + std::to_string(c.options));
    freshTarget();
    ASSERT_EQ(save({c.url}, c.options), kSuccess);
    Files files = filesIn(target);
    std::vector<std::string> names;
    for (const auto& file : files) names.push_back(file.first);
    EXPECT_EQ(names, c.files);
    EXPECT_EQ(files[c.page], c.saved);
    if (files.count("missing.htm")) {
      EXPECT_EQ(files["missing.htm"], kMissingPage);
    }
  }
}

TEST_F(ExtractorTest, CopiesOtherDocumentsAndLinkedPagesUnchangedBytes) {
  RecordingHost host;
  ASSERT_EQ(save({"http://www.site.test/media.html"}, kDefaults, &host), kSuccess);
  Files files = filesIn(target);
  EXPECT_EQ(files["logo.gif"].size(), 40u);
  EXPECT_EQ(host.saved, (std::vector<std::string>{"http://www.site.test/media.html\tmedia.html",
                                                  "http://www.site.test/logo.gif\tlogo.gif", "missing\tmissing.htm"}));
}

TEST_F(ExtractorTest, KeepsEveryByteOfAPageBehindANul) {
  ASSERT_EQ(save({"http://www.site.test/zero.html"}, kDefaults), kSuccess);
  Files files = filesIn(target);
  EXPECT_EQ(files["zero.html"], std::string("before\0<a href=\"page.htm\">after</a>", 35));
  EXPECT_EQ(files["page.htm"], "<html>page</html>");
}

// A NUL inside a value is part of it for a browser: what follows it up to
// the closing quote is no tag to rewrite.
TEST_F(ExtractorTest, ANulDoesNotEndAValueOrATag) {
  ASSERT_EQ(save({"http://www.site.test/nultag.html"}, kDefaults), kSuccess);
  Files files = filesIn(target);
  const char saved[] = "<img alt=\"x\0 <img src=logo.gif>\"><a href=\"page.htm\">p</a>";
  EXPECT_EQ(files["nultag.html"], std::string(saved, sizeof saved - 1));
  EXPECT_EQ(files.count("logo.gif"), 0u);
}

TEST_F(ExtractorTest, WorksInTheOrderOfTheUrlsAlsoForDocumentsAddedBeforeTheCurrentOne) {
  RecordingHost host;
  ASSERT_EQ(save({"http://www.site.test/z.html"}, kDefaults, &host), kSuccess);
  EXPECT_EQ(host.shown, (std::vector<std::string>{"http://www.site.test/z.html", "http://www.site.test/a.htm",
                                                  "http://www.site.test/m.htm", "http://www.site.test/b.htm"}));
}

TEST_F(ExtractorTest, AnswersToANameTakenByAnExistingFile) {
  using namespace duplicate_answer;
  struct Case {
    std::vector<uint32_t> answers;
    size_t questions;
    const char* link;  // the first link of the page
    const char* kept;  // what the existing page.htm holds afterwards
    size_t renamed;    // files with a counter
  };
  // The page links twice to page.htm and once to x/page.htm, whose name is
  // page.htm too: it is asked about as well unless this job has claimed
  // page.htm by then.
  const Case cases[] = {
      {{kOverwrite}, 1, "page.htm", "<html>page</html>", 1},
      {{kAutoRename}, 2, "page (1).htm", "old", 2},
      // Skip asks again at the next link to the document, unless for all.
      {{kSkip}, 3, "missing.htm#{http://www.site.test/page.htm}", "old", 0},
      {{kSkip | kForAll}, 1, "missing.htm#{http://www.site.test/page.htm}", "old", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.answers));
    freshTarget();
    ASSERT_TRUE(writeTestFile(joinPath(target, "page.htm"), "old"));
    RecordingHost host;
    host.answers = c.answers;
    ASSERT_EQ(save({"http://www.site.test/again.html"}, kDefaults, &host), kSuccess);
    EXPECT_EQ(host.asked.size(), c.questions);
    EXPECT_EQ(host.asked[0], "page.htm");
    EXPECT_EQ(host.shownAnswers[0], kAutoRename);
    Files files = filesIn(target);
    EXPECT_EQ(files["page.htm"], c.kept);
    EXPECT_EQ(files["again.html"].substr(0, 9 + strlen(c.link)), std::string("<a href=\"") + c.link);
    EXPECT_EQ(files.count("page (1).htm") + files.count("page (2).htm"), c.renamed);
  }
}

TEST_F(ExtractorTest, PutsTheMissingPageBesideAnotherFileOfItsName) {
  struct Case {
    const char* existing;
    uint32_t options;
    const char* name;
  };
  const Case cases[] = {
      {"my own notes", kDefaults, "missing (1).htm"},
      {"my own notes", kDefaults | save_options::kShortFileNames, "missin~1.htm"},
      {kMissingPage, kDefaults, "missing.htm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshTarget();
    ASSERT_TRUE(writeTestFile(joinPath(target, "missing.htm"), c.existing));
    ASSERT_EQ(save({"http://www.site.test/links.html"}, c.options), kSuccess);
    Files files = filesIn(target);
    EXPECT_EQ(files["missing.htm"], c.existing);
    EXPECT_EQ(files[c.name], kMissingPage);
    std::string page = files[c.options & save_options::kShortFileNames ? "LINKS.HTM" : "links.html"];
    EXPECT_NE(page.find(std::string("href=\"") + c.name + "#{http://www.site.test/new.htm}"), std::string::npos)
        << page;
  }
}

TEST_F(ExtractorTest, ACancelLeavesNoHalfWrittenPageAndNoMissingPage) {
  ASSERT_TRUE(writeTestFile(joinPath(target, "links.html"), "the user's file"));
  static int pumps;
  pumps = 0;
  // Stops in the middle of the page: after its first few segments.
  setMessagePump([] { return ++pumps < 4; });
  RecordingHost host;
  host.answers = {duplicate_answer::kOverwrite};
  ASSERT_EQ(save({"http://www.site.test/links.html"}, kDefaults, &host), kSuccess);
  EXPECT_EQ(filesIn(target), (Files{{"links.html", "the user's file"}}));
  EXPECT_TRUE(host.saved.empty());
}

TEST_F(ExtractorTest, ACancelFromTheQuestionEndsTheWorkBeforeTheNextDocument) {
  ASSERT_TRUE(writeTestFile(joinPath(target, "page.htm"), "old"));
  RecordingHost host;
  host.cancelAfterQuestion = true;
  ASSERT_EQ(save({"http://www.site.test/links.html"}, kDefaults, &host), kSuccess);
  Files files = filesIn(target);
  // The page in hand is finished, its target gets a counter name but is
  // not saved, and no missing page is written.
  EXPECT_EQ(files.size(), 2u);
  EXPECT_EQ(files["page.htm"], "old");
  EXPECT_EQ(files["links.html"].substr(0, 23), "<A HREF=\"page (1).htm\">");
}

TEST_F(ExtractorTest, FailuresToWriteAreReported) {
  // A folder of the page's name, to be overwritten.
  ASSERT_EQ(system(("mkdir \"" + joinPath(target, "page.htm") + "\"").c_str()), 0);
  RecordingHost host;
  host.answers = {duplicate_answer::kOverwrite | duplicate_answer::kForAll};
  EXPECT_EQ(save({"http://www.site.test/page.htm"}, kDefaults, &host), kFilesNotCopied);
  EXPECT_EQ(filesIn(target), (Files{{"page.htm", "<folder>"}}));
}

TEST_F(ExtractorTest, AMissingPageThatCannotBeWrittenIsReported) {
  static std::string* folder;
  static std::string* moved;
  std::string away = joinPath(scratch, "away");
  folder = &target;
  moved = &away;
  RecordingHost host;
  // The folder goes away once the page is saved, before the missing page.
  host.onSaved = [] { platform::renameFile(folder->c_str(), moved->c_str()); };
  EXPECT_EQ(save({"http://www.site.test/links.html"}, save_options::kTextReplaceBroken, &host), kFilesNotCopied);
  EXPECT_EQ(filesIn(away), (Files{{"links.html", filesIn(away)["links.html"]}}));
}

TEST_F(ExtractorTest, AFolderThatCannotBeListedIsReported) {
  MessageCode code = kSuccess;
  EXPECT_EQ(createExtractor(test->store, joinPath(scratch, "nowhere").c_str(), kDefaults, nullptr, &code), nullptr);
  EXPECT_EQ(code, kFilesNotCopied);
}

TEST_F(ExtractorTest, ANameTheUserTypedStaysInTheFolderAndWinsOverTheMissingPage) {
  struct Case {
    const char* typed;
    const char* written;
  };
  const Case cases[] = {{"..\\up.htm", "..-up.htm"},   {"sub/x.htm", "sub-x.htm"}, {"C:evil.htm", "C-evil.htm"},
                        {"trail. . ", "trail"},        {"...", "unknown"},         {"NUL.txt", "NUL-.txt"},
                        {"missing.htm", "missing.htm"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    freshTarget();
    EXPECT_EQ(saveOne("http://www.site.test/links.html", kDefaults, c.typed), kSuccess);
    Files files = filesIn(target);
    EXPECT_EQ(files[c.written].substr(0, 9), "<A HREF=\"");
    EXPECT_EQ(files.size(), 3u);                       // the page, its link and the missing page
    EXPECT_EQ(filesIn(scratch).size(), 1u + targets);  // keep and the targets only
  }
}

// Only a name the user chose to overwrite is replaced: a file that comes
// under a new name after the folder was read stays, and the failure is
// said; with Overwrite the file is replaced.
TEST_F(ExtractorTest, AFileThatCameAfterTheFolderWasReadIsReplacedOnlyWhenChosen) {
  using namespace duplicate_answer;
  for (uint32_t answer : {kAutoRename, kOverwrite}) {
    SCOPED_TRACE(answer);
    freshTarget();
    if (answer == kOverwrite) {
      ASSERT_TRUE(writeTestFile(joinPath(target, "page.htm"), "old"));
    }
    RecordingHost host;
    host.answers = {answer};
    MessageCode code = kOutOfMemory;
    Extractor* extractor = createExtractor(test->store, target.c_str(), kDefaults, &host, &code);
    ASSERT_NE(extractor, nullptr);
    addDocument(extractor, document("http://www.site.test/page.htm"));
    ASSERT_TRUE(writeTestFile(joinPath(target, "page.htm"), "came meanwhile"));
    EXPECT_EQ(runExtraction(extractor), answer == kOverwrite ? kSuccess : kFilesNotCopied);
    destroyExtractor(extractor);
    EXPECT_EQ(filesIn(target),
              (Files{{"page.htm", answer == kOverwrite ? "<html>page</html>" : "came meanwhile"}}));
  }
}

// A copy and the missing page are made under their own names when they
// replace nothing: a file that came at such a name after the folder was
// read stays as it was, and the failure is said; a copy chosen to replace
// a file of its name replaces it whole.
TEST_F(ExtractorTest, AFileThatCameAtTheNameOfACopyIsReplacedOnlyWhenChosen) {
  using namespace duplicate_answer;
  struct Case {
    const char* url;
    const char* name;    // the copy's, or the missing page's
    uint32_t answer;     // for a file there before the folder is read
    MessageCode result;
    const char* kept;  // what the name holds afterwards; null for the copy
  };
  const Case cases[] = {
      {"http://www.site.test/logo.gif", "logo.gif", kAutoRename, kFilesNotCopied, "came meanwhile"},
      {"http://www.site.test/logo.gif", "logo.gif", kOverwrite, kSuccess, nullptr},
      {"http://www.site.test/links.html", "missing.htm", kAutoRename, kFilesNotCopied, "came meanwhile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.answer));
    freshTarget();
    const std::string path = joinPath(target, c.name);
    if (c.answer == kOverwrite) {
      ASSERT_TRUE(writeTestFile(path, "old"));
    }
    RecordingHost host;
    host.answers = {c.answer | kForAll};
    MessageCode code = kOutOfMemory;
    Extractor* extractor = createExtractor(test->store, target.c_str(), kDefaults, &host, &code);
    ASSERT_NE(extractor, nullptr);
    addDocument(extractor, document(c.url));
    ASSERT_TRUE(writeTestFile(path, "came meanwhile"));
    EXPECT_EQ(runExtraction(extractor), c.result);
    destroyExtractor(extractor);
    if (c.kept) {
      EXPECT_EQ(readTestFile(path), c.kept);
    } else {
      EXPECT_EQ(readTestFile(path).size(), 40u);
    }
    EXPECT_EQ(filesIn(target).count("~zvs.tmp"), 0u);
  }
}

// A page saved from disk shows as a page only under an extension of pages:
// a page named otherwise gets one, and the links to it follow; a name the
// user typed stays as typed.
TEST_F(ExtractorTest, APageNamedWithoutAnExtensionOfPagesGetsOne) {
  struct Case {
    const char* url;
    uint32_t options;
    const char* typed;  // the page's name as the user typed it, if so
    const char* page;
    const char* saved;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"http://www.site.test/finder.html",
       kDefaults,
       nullptr,
       "finder.html",
       "<a href=\"search.cgi.htm\">s</a><a href=\"search.cgi.htm#r\">r</a><a href=\"page.htm\">p</a>",
       {"finder.html", "page.htm", "search.cgi.htm"}},
      {"http://www.site.test/finder.html",
       kDefaults | save_options::kShortFileNames,
       nullptr,
       "FINDER.HTM",
       "<a href=\"SEARCH.HTM\">s</a><a href=\"SEARCH.HTM#r\">r</a><a href=\"PAGE.HTM\">p</a>",
       {"FINDER.HTM", "PAGE.HTM", "SEARCH.HTM"}},
      {"http://www.site.test/search.cgi", kDefaults, nullptr, "search.cgi.htm",
       "<title>Found</title><p id=found>found</p>", {"search.cgi.htm"}},
      {"http://www.site.test/search.cgi", kDefaults, "found.cgi", "found.cgi",
       "<title>Found</title><p id=found>found</p>", {"found.cgi"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " " + c.page);
    freshTarget();
    EXPECT_EQ(saveOne(c.url, c.options, c.typed), kSuccess);
    Files files = filesIn(target);
    std::vector<std::string> names;
    for (const auto& file : files) names.push_back(file.first);
    EXPECT_EQ(names, c.files);
    EXPECT_EQ(files[c.page], c.saved);
  }
}

// A file that another program put at the temporary name after the folder
// was read is neither emptied nor taken: the job writes under another
// temporary name.
TEST_F(ExtractorTest, AFileThatCameAtTheTemporaryNameStaysAsItWas) {
  MessageCode code = kOutOfMemory;
  Extractor* extractor = createExtractor(test->store, target.c_str(), kDefaults, nullptr, &code);
  ASSERT_NE(extractor, nullptr);
  ASSERT_TRUE(writeTestFile(joinPath(target, "~zvs.tmp"), "someone else's"));
  addDocument(extractor, document("http://www.site.test/media.html"));
  EXPECT_EQ(runExtraction(extractor), kSuccess);
  destroyExtractor(extractor);
  Files files = filesIn(target);
  EXPECT_EQ(files.size(), 4u);
  EXPECT_EQ(files["~zvs.tmp"], "someone else's");
  EXPECT_EQ(files["logo.gif"].size(), 40u);
  EXPECT_EQ(files["missing.htm"], kMissingPage);
}

#ifndef _WIN32
namespace {

bool isLink(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool isRegularFile(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// The folder is outside input: a link at the temporary name, planted after
// the folder was listed, is never written through, whether it leads to a
// file or to nothing yet, and the job goes on under another temporary name.
TEST_F(ExtractorTest, ATemporaryNameTakenByALinkIsNeverWrittenThrough) {
  const std::string victim = joinPath(scratch, "victim");
  const std::string nowhere = joinPath(scratch, "nowhere");
  for (bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "a file" : "nothing");
    freshTarget();
    if (existing) {
      ASSERT_TRUE(writeTestFile(victim, "precious"));
    }
    MessageCode code = kOutOfMemory;
    Extractor* extractor = createExtractor(test->store, target.c_str(), kDefaults, nullptr, &code);
    ASSERT_NE(extractor, nullptr);
    const std::string planted = joinPath(target, "~zvs.tmp");
    ASSERT_EQ(symlink((existing ? victim : nowhere).c_str(), planted.c_str()), 0);
    addDocument(extractor, document("http://www.site.test/media.html"));
    EXPECT_EQ(runExtraction(extractor), kSuccess);
    destroyExtractor(extractor);
    if (existing) {
      EXPECT_EQ(readTestFile(victim), "precious");
    } else {
      EXPECT_FALSE(isRegularFile(nowhere));
    }
    EXPECT_TRUE(isLink(planted));
    for (const char* name : {"media.html", "logo.gif", "missing.htm"}) {
      EXPECT_TRUE(isRegularFile(joinPath(target, name))) << name;
    }
    EXPECT_EQ(readTestFile(joinPath(target, "logo.gif")).size(), 40u);
    EXPECT_EQ(readTestFile(joinPath(target, "missing.htm")), kMissingPage);
    unlink(planted.c_str());
    // Only the saved files are left: no temporary file of another name.
    EXPECT_EQ(filesIn(target).size(), 3u);
    unlink(victim.c_str());
  }
}

// Nor is a link that came at the name of a copy or of the missing page
// after the folder was read ever written through, whether it leads to a
// file or to nothing yet: it stays, and the failure is said.
TEST_F(ExtractorTest, ALinkThatCameAtTheNameOfACopyIsNeverWrittenThrough) {
  const std::string victim = joinPath(scratch, "victim");
  const std::string nowhere = joinPath(scratch, "nowhere");
  struct Case {
    const char* url;
    const char* name;
  };
  const Case cases[] = {{"http://www.site.test/logo.gif", "logo.gif"}, {"http://www.site.test/links.html", "missing.htm"}};
  for (const Case& c : cases) {
    for (bool existing : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (existing ? " to a file" : " to nothing"));
      freshTarget();
      if (existing) {
        ASSERT_TRUE(writeTestFile(victim, "precious"));
      }
      MessageCode code = kOutOfMemory;
      Extractor* extractor = createExtractor(test->store, target.c_str(), kDefaults, nullptr, &code);
      ASSERT_NE(extractor, nullptr);
      const std::string planted = joinPath(target, c.name);
      ASSERT_EQ(symlink((existing ? victim : nowhere).c_str(), planted.c_str()), 0);
      addDocument(extractor, document(c.url));
      EXPECT_EQ(runExtraction(extractor), kFilesNotCopied);
      destroyExtractor(extractor);
      if (existing) {
        EXPECT_EQ(readTestFile(victim), "precious");
      } else {
        EXPECT_FALSE(isRegularFile(nowhere));
      }
      EXPECT_TRUE(isLink(planted));
      EXPECT_FALSE(isRegularFile(joinPath(target, "~zvs.tmp")));
      unlink(planted.c_str());
      unlink(victim.c_str());
    }
  }
}

// A link put in the temporary file's place while the page is written, as
// `ln -sfn` puts it, never takes the page's name, and the failure is said.
TEST_F(ExtractorTest, ALinkPutInPlaceOfTheTemporaryFileNeverTakesASavedName) {
  static std::string* outside;
  static std::string* folder;
  std::string victim = joinPath(scratch, "victim");
  ASSERT_TRUE(writeTestFile(victim, "precious"));
  outside = &victim;
  folder = &target;
  setMessagePump([] {
    std::string temporary = joinPath(*folder, "~zvs.tmp");
    if (!isRegularFile(temporary)) return true;
    std::string beside = joinPath(*folder, "planted");
    return symlink(outside->c_str(), beside.c_str()) == 0 && rename(beside.c_str(), temporary.c_str()) == 0;
  });
  EXPECT_EQ(save({"http://www.site.test/links.html"}, kDefaults), kFilesNotCopied);
  setMessagePump(nullptr);
  EXPECT_EQ(readTestFile(victim), "precious");
  EXPECT_FALSE(isLink(joinPath(target, "links.html")));
  EXPECT_FALSE(isRegularFile(joinPath(target, "links.html")));
  EXPECT_TRUE(isLink(joinPath(target, "~zvs.tmp")));
  unlink(joinPath(target, "~zvs.tmp").c_str());
  unlink(victim.c_str());
}
#endif
