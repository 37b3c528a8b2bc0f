// The content search: its words, the matching of a document's text, the
// candidates, and the search work with its messages and the hand-over of
// its results. Run under ThreadSanitizer by the tsan sub-build as well.
#include "search/content_search.h"

#include <ctype.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cache/cache_loader.h"
#include "cache/document_store.h"
#include "cache/preparation.h"
#include "cache/store_lock.h"
#include "extract/html_scanner_text.h"
#include "search/search_candidates.h"
#include "search/search_words.h"
#include "search/word_matcher.h"
#include "store_fixture.h"
#include "support/memory_reader.h"
#include "test_paths.h"
#include "work_recorder.h"

namespace {

using Texts = std::vector<std::string>;

// Only the space separates words: the tab in "a\tb c" stays inside the first word. Leading,
// trailing and repeated spaces must not yield empty words, since an empty word would be found in
// every text.
TEST(SearchWords, SplitAtSpacesWithoutEmptyWords) {
  const struct {
    const char* text;
    Texts words;
  } cases[] = {
      {"net scape", {"net", "scape"}}, {"  net   scape ", {"net", "scape"}}, {"one", {"one"}}, {"", {}}, {"   ", {}},
      {"a\tb c", {"a\tb", "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SearchWords words;
    splitSearchWords(c.text, &words);
    Texts found;
    for (int32_t i = 0; i < words.count; ++i) {
      // The stored length must agree with the terminated string, as both describe the same word.
      EXPECT_EQ(static_cast<int32_t>(strlen(words.words[i])), words.lengths[i]);
      found.push_back(words.words[i]);
    }
    EXPECT_EQ(found, c.words);
  }
}

TEST(SearchWords, OnlyTheFirst259BytesAreSearched) {
  // 255 letters and a space take 256 bytes, which leaves 3 of the 259 for the second word: "bcd".
  std::string text = std::string(255, 'a') + " bcdefg";
  SearchWords words;
  splitSearchWords(text.c_str(), &words);
  ASSERT_EQ(words.count, 2);
  EXPECT_STREQ(words.words[1], "bcd");
  // The most words a text can hold: one letter each.
  std::string letters;
  // 130 letters with 129 spaces between them are 259 bytes, so this text reaches both the byte
  // limit and the word limit. The same SearchWords object is used again, so splitting must start
  // from an empty list.
  for (int i = 0; i < 130; ++i) letters += i ? " x" : "x";
  splitSearchWords(letters.c_str(), &words);
  EXPECT_EQ(words.count, kMaxSearchWords);
}

TEST(SearchWords, TheSearchTextIsLoweredAsTheSystemLowers) {
  char lowered[kSearchTextCapacity];
  // 0x8A is a capital only in code page 1252; in Latin-1 it is a control code. Lowering by Latin-1
  // rules would leave it unchanged.
  lowerSearchText("NeT \xC9T\xC9 \x8A", lowered, sizeof lowered);
  EXPECT_STREQ(lowered, "net \xE9t\xE9 \x9A");
}

// The matcher finds exactly where findNoCase finds, over texts of letters
// in both cases and code page 1252 capitals, for words short and long
// (longer than the largest shift it keeps).
TEST(WordMatcher, FindsWhereFindNoCaseFinds) {
  const char alphabet[] = "aAbB\xE9\xC9 ";
  uint32_t seed = 2024;
  auto next = [&seed](uint32_t bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % bound;
  };
  const unsigned char* lower = platform::lowerCaseTable();
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    uint32_t textLength = next(round < 2900 ? 40 : 700);
    for (uint32_t i = 0; i < textLength; ++i) text += alphabet[next(sizeof alphabet - 1)];
    std::string word;
    uint32_t wordLength = 1 + next(round < 2900 ? 5 : 259);
    for (uint32_t i = 0; i < wordLength; ++i) {
      word += static_cast<char>(lower[static_cast<unsigned char>(alphabet[next(sizeof alphabet - 2)])]);
    }
    if (round % 7 == 0 && textLength > wordLength) {
      // Plant the word, in other letter case, so that long words match too.
      uint32_t at = next(textLength - wordLength);
      for (uint32_t i = 0; i < wordLength; ++i) text[at + i] = (i % 2) ? word[i] : static_cast<char>(toupper(word[i]));
    }
    WordMatcher matcher(word.c_str());
    ASSERT_EQ(matcher.wordCount(), 1);
    const char* expected = findNoCase(text.c_str(), word.c_str());
    // Both ways of looking: the byte-pair scan and the shifts.
    for (bool byteScan : {true, false}) {
      matcher.useByteScan(byteScan);
      const char* found = matcher.find(0, text.c_str(), static_cast<int32_t>(text.size()));
      ASSERT_EQ(found, expected) << "text '" << text << "' word '" << word << "' byte scan " << byteScan;
    }
  }
}

// The block reading gives the answer of the whole text, its references
// decoded at once: pages full of references, numeric ones with long runs
// of digits and values past any character, cut by blocks of every small size,
// with words that straddle the blocks' ends and the references.
bool wholeTextMatches(const WordMatcher& matcher, std::string text, bool decode) {
  text.push_back('\0');
  int32_t length = static_cast<int32_t>(text.size() - 1);
  if (decode) length = decodeEntitiesInPlace(&text[0], length);
  return matcher.containsAll(text.data(), length);
}

TEST(ContentMatcher, BlocksFindWhatTheWholeTextFinds) {
  const char* pieces[] = {"&",    "#",      ";",   "0",     "1",      "2",   "5",  "6",    "9",    "amp",
                          "lt",   "agrave", "&#",  "&#256", "&#0",    "a",   "b",  "A",    "\xE9", "&eacute",
                          "&#65", "&#x41;", "&am", "p",     "\xC0",  " ",   "e",  "&#32", "&#;",  "&AGRAVE;",
                          "&#x",  "&#X20ac", "fA0", "&#x;"};
  const char* searches[] = {"a", "ab", "&#", "#0", "00", "a&b", "&#0;", "\xE0", "e; a", "5a ba", "9;", "&amp",
                            "\xE9" "a", "&#25"};
  uint32_t seed = 7;
  auto next = [&seed](uint32_t bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % bound;
  };
  int32_t matched = 0;
  for (int round = 0; round < 1500; ++round) {
    std::string text;
    uint32_t count = next(round < 1400 ? 24 : 300);
    for (uint32_t i = 0; i < count; ++i) {
      text += pieces[next(sizeof pieces / sizeof pieces[0])];
      // Runs of digits longer than a block.
      if (next(12) == 0) text += std::string(1 + next(40), static_cast<char>('0' + next(10)));
    }
    if (next(9) == 0) text.insert(next(static_cast<uint32_t>(text.size()) + 1), 1, '\0');
    std::string words = std::string(searches[next(sizeof searches / sizeof searches[0])]) + " " +
                        searches[next(sizeof searches / sizeof searches[0])];
    for (bool decode : {true, false}) {
      for (int32_t block : {1, 2, 3, 4, 5, 7, 8, 9, 13, 32}) {
        ContentMatcher matcher(words.c_str(), block);
        bool expected = wholeTextMatches(matcher.words(), text, decode);
        matched += expected;
        MemoryText source{&text, 0};
        ASSERT_EQ(matcher.matches(readMemory, &source, decode), expected)
            << "text '" << text << "' words '" << words << "' block " << block << " decode " << decode;
      }
    }
  }
  // The cases are not all of one answer.
  EXPECT_GT(matched, 1000);
  EXPECT_LT(matched, 28000);
}

TEST(WordMatcher, EveryWordInAnyOrderAndPastNulBytes) {
  // The explicit length of 21 keeps what follows the NUL. Measured with strlen the text would end
  // after "The Net", and "its" and "scape" would not be found.
  const std::string text = std::string("The Net\0and its SCAPE", 21);
  const struct {
    const char* words;
    bool found;
  } cases[] = {
      {"net scape", true}, {"scape net", true}, {"scape", true}, {"net scape gone", false},
      {"gone net", false}, {"", true},          {"its", true},   {"thenet", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    WordMatcher matcher(c.words);
    // An empty search text has no word that could be missing, so it matches. "thenet" does not:
    // the space in the text is not skipped.
    EXPECT_EQ(matcher.containsAll(text.data(), static_cast<int32_t>(text.size())), c.found);
  }
}

// A loaded copy of the search fixture, in a folder of the test's own so
// that cache files can be taken away.
class ContentSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = makeScratchFolder();
    std::string cache = joinPath(folder_, "cache");
    copyFixture(fixturePath("search_pages"), cache);
    test_.reset(new TestStore(joinPath(folder_, "ZEVO.INI"), cache));
    cache_ = cache;
    ASSERT_EQ(store().status(), 0);
    ASSERT_EQ(loadDocuments(&store()), 0);
    // The gate lies outside the fixture and outlives a test, so it is closed again before each
    // one.
    gateOpen = false;
  }
  // The worker uses the store, so it must have ended before the store is destroyed. Clearing the
  // starter keeps a gated or failing one from reaching the next test.
  void TearDown() override {
    letWorkerFinish(&store());
    test_.reset();
    setThreadStarter(nullptr);
  }

  static void copyFixture(const std::string& from, const std::string& to) {
#ifdef _WIN32
    std::string command = "xcopy /e /i /q \"" + from + "\" \"" + to + "\" >nul";
#else
    std::string command = "cp -r '" + from + "' '" + to + "'";
#endif
    ASSERT_EQ(system(command.c_str()), 0);
  }

  DocumentStore& store() { return test_->store; }
  Document* document(const char* url) {
    Document* found = findDocument(store().cacheRoot, url);
    EXPECT_NE(found, nullptr) << url;
    return found;
  }
  // Removes just the file on disk. The document stays in the store and is still a candidate, which
  // gives the search a page that it cannot open.
  void removeCacheFile(const char* url) {
    ASSERT_EQ(remove(joinPath(cache_, document(url)->localFileName()).c_str()), 0);
  }

  // The candidates of a folder, in a list that startSearch takes over.
  ItemArray* candidatesOf(NamedItem* folder) {
    // The caller owns the list. startSearch takes it over, even when it refuses to run, so a
    // caller must not touch it afterwards. Tests that only look at a list hold it in a unique_ptr.
    ItemArray* list = new ItemArray(nullptr, 10, 10, ItemArray::Options{});
    EXPECT_TRUE(addFolderCandidates(folder, list));
    return list;
  }
  static Texts urlsOf(const ItemArray& list) {
    Texts urls;
    for (int32_t i = 0; i < list.count(); ++i) urls.push_back(list.at(i)->name());
    return urls;
  }
  // Runs a search to its end and files its results.
  void search(const char* text, NamedItem* folder) {
    // The order matters: the results become visible in the store only when they are filed, and
    // filing comes after the worker has ended.
    ASSERT_EQ(startSearch(&store(), &listener_, text, candidatesOf(folder)), 0);
    letWorkerFinish(&store());
    EXPECT_EQ(store().workerThread, nullptr);
    fileSearchResults(&store());
  }
  Texts results() { return documentUrls(store().searchResults); }

  std::string folder_;
  std::string cache_;
  std::unique_ptr<TestStore> test_;
  RecordingListener listener_;
};

// Every word has to occur, in any order: one.html contains "net" but fails for "net scape". The
// text is split at spaces first, so "l'\xE9t\xE9 chaud & sec" asks for four words, one of them
// "&".
TEST_F(ContentSearch, DocumentsContainEveryWordAsThePageReads) {
  const struct {
    const char* url;
    const char* text;  // lower-cased, as the dialog stores it
    bool found;
  } cases[] = {
      {"http://www.net.com/both.html", "net scape", true},
      {"http://www.net.com/order.html", "net scape", true},
      {"http://www.net.com/one.html", "net scape", false},
      {"http://www.net.com/upper.html", "scape net", true},
      // References are decoded in pages, capitals fold to small letters.
      {"http://ete.fr/ete.html", "\xE9t\xE9", true},
      {"http://ete.fr/ete.html", "l'\xE9t\xE9 chaud & sec", true},
      {"http://ete.fr/ete.html", "&eacute;", false},
      {"http://ete.fr/raw.html", "\xE9t\xE9", true},
      {"http://ete.fr/near.html", "\xE9t\xE9", true},
      // Markup stays: words inside tags and attribute values count.
      {"http://links.org/index.html", "news", true},
      {"http://links.org/index.html", "href home", true},
      // Plain text is searched as it stands.
      {"http://links.org/notes.txt", "caf\xE9", false},
      {"http://links.org/notes.txt", "caf&eacute; scape", true},
      // A NUL byte in a page does not end it.
      {"http://links.org/nul.html", "after: news", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " / " + c.text);
    EXPECT_EQ(documentContains(store(), document(c.url), c.text), c.found);
  }
}

TEST_F(ContentSearch, AFileThatCannotBeReadDoesNotMatchAndTheSearchGoesOn) {
  Document* page = document("http://www.net.com/both.html");
  // Matching first proves that the later refusal comes from the missing file. It also shows that
  // the contents are read again for each call.
  ASSERT_TRUE(documentContains(store(), page, "net"));
  removeCacheFile("http://www.net.com/both.html");
  EXPECT_FALSE(documentContains(store(), page, "net"));
  search("net scape", &store().cacheRoot);
  // The same search over the intact cache also finds both.html; the other three must still be
  // reported.
  EXPECT_EQ(results(),
            (Texts{"http://links.org/notes.txt", "http://www.net.com/order.html", "http://www.net.com/upper.html"}));
}

TEST_F(ContentSearch, CandidatesArePagesAndPlainTextsNotDeleted) {
  document("http://links.org/hidden.html")->addFlags(item_flags::kHidden);
  document("http://www.net.com/one.html")->addFlags(item_flags::kDeleted);
  std::unique_ptr<ItemArray> all(candidatesOf(&store().cacheRoot));
  // Images and scripts never; hidden documents like the others.
  EXPECT_EQ(urlsOf(*all),
            (Texts{"http://ete.fr/cafe.html", "http://ete.fr/ete.html", "http://ete.fr/near.html",
                   "http://ete.fr/prix.html", "http://ete.fr/raw.html", "http://links.org/hidden.html",
                   "http://links.org/index.html", "http://links.org/notes.txt", "http://links.org/nul.html",
                   "http://www.net.com/both.html", "http://www.net.com/order.html", "http://www.net.com/upper.html"}));
  std::unique_ptr<ItemArray> domain(candidatesOf(findDomain(store().cacheRoot, "links.org")));
  EXPECT_EQ(urlsOf(*domain), (Texts{"http://links.org/hidden.html", "http://links.org/index.html",
                                    "http://links.org/notes.txt", "http://links.org/nul.html"}));
}

TEST_F(ContentSearch, TheWorkerReportsEachCandidateAndHandsItsResultsOverAtTheEnd) {
  // The gated starter holds the worker back, so that the busy check below cannot run after the
  // search has already ended.
  setThreadStarter(gatedStarter);
  ItemArray* candidates = candidatesOf(&store().cacheRoot);
  // Read now, because the list belongs to the search once startSearch is called.
  int32_t count = candidates->count();
  ASSERT_EQ(startSearch(&store(), &listener_, "net scape", candidates), 0);
  EXPECT_EQ(workerBusy(&store()), WORK_SEARCH);
  letWorkerFinish(&store());
  EXPECT_EQ(store().workerThread, nullptr);
  EXPECT_EQ(store().searchResults.countNested(), 0) << "nothing is filed before the UI thread takes the results";

  expectWorkMessages(listener_.messages(), WORK_SEARCH, count);

  fileSearchResults(&store());
  // ete.fr had candidates but no match, so it gets no group in the results.
  EXPECT_EQ(domainNames(store().searchResults), (Texts{"links.org", "www.net.com"}));
  EXPECT_EQ(results(), (Texts{"http://links.org/notes.txt", "http://www.net.com/both.html",
                              "http://www.net.com/order.html", "http://www.net.com/upper.html"}));
  // The results refer to the cache root's documents, and are filed once.
  EXPECT_EQ(store().searchResults.domain(1)->document(0), document("http://www.net.com/both.html"));
  // The groups do not own their documents, so emptying the results cannot destroy documents of the
  // cache root.
  EXPECT_FALSE(store().searchResults.domain(0)->isOwning());
  // Filing a second time must add nothing: there are still four results, and the search text and
  // the candidates have been released.
  fileSearchResults(&store());
  EXPECT_EQ(results().size(), 4u);
  EXPECT_EQ(store().searchText, nullptr);
  EXPECT_EQ(store().searchCandidates.count(), 0);
}

TEST_F(ContentSearch, SearchingTheResultsNarrowsThemAndEmptiesThemFirst) {
  search("news", &store().cacheRoot);
  EXPECT_EQ(results(), (Texts{"http://links.org/hidden.html", "http://links.org/index.html",
                              "http://links.org/notes.txt", "http://links.org/nul.html"}));
  setThreadStarter(gatedStarter);
  // The first search ran to its end through letWorkerFinish, so the gate is closed again to hold
  // the second one before its first step.
  gateOpen = false;
  // The candidates are collected from the old results as an argument, before startSearch empties
  // them. The other way round there would be nothing to search.
  ASSERT_EQ(startSearch(&store(), &listener_, "scape", candidatesOf(&store().searchResults)), 0);
  // Before the first step the old results are gone; their host groups stay.
  EXPECT_EQ(store().searchResults.countNested(), 0);
  EXPECT_EQ(domainNames(store().searchResults), Texts{"links.org"});
  letWorkerFinish(&store());
  fileSearchResults(&store());
  // upper.html contains "scape" too but was not among the results for "news", so it must not come
  // back.
  EXPECT_EQ(results(), Texts{"http://links.org/notes.txt"});
}

TEST_F(ContentSearch, OnlyOneWorkRunsAtATime) {
  setThreadStarter(gatedStarter);
  ASSERT_EQ(startSearch(&store(), &listener_, "net", candidatesOf(&store().cacheRoot)), 0);
  ASSERT_EQ(workerBusy(&store()), WORK_SEARCH);
  // A second search and a reload are refused; the second list is destroyed.
  EXPECT_EQ(startSearch(&store(), &listener_, "news", candidatesOf(&store().cacheRoot)), 0);
  EXPECT_EQ(loadCache(&store(), &listener_), 0);
  EXPECT_EQ(listener_.messages().size(), 1u);
  letWorkerFinish(&store());
  fileSearchResults(&store());
  // These are the pages for "net", so the refused search for "news" left the running one
  // unchanged.
  EXPECT_EQ(results(),
            (Texts{"http://links.org/notes.txt", "http://www.net.com/both.html", "http://www.net.com/one.html",
                   "http://www.net.com/order.html", "http://www.net.com/upper.html"}));
}

TEST_F(ContentSearch, ASearchWithoutCandidatesStillBeginsRunsAndEnds) {
  // A null folder gives an empty candidate list and is not an error. The three fixed messages
  // remain, with none for a candidate between them, so a listener that waits for the end message
  // still gets it.
  search("net", nullptr);
  std::vector<Message> messages = listener_.messages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].message, work_message::kBegin);
  EXPECT_EQ(messages[0].lParam, 0);
  EXPECT_EQ(messages[1].message, work_message::kRunning);
  EXPECT_EQ(messages[2].message, work_message::kEnd);
  EXPECT_TRUE(results().empty());
}

// When no thread can be started, the work is done on the calling thread, so every message must
// come from the main thread. The results are the same as with a worker.
TEST_F(ContentSearch, WithoutAThreadTheSearchRunsHereAndStillFindsItsDocuments) {
  setThreadStarter(failingStarter);
  search("\xE9t\xE9", &store().cacheRoot);
  std::vector<Message> messages = listener_.messages();
  // Stops the test before messages[1] and back() are read from a list that is too short.
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages[1].message, work_message::kRunning);
  EXPECT_EQ(messages.back().message, work_message::kEnd);
  for (const Message& message : messages) EXPECT_TRUE(message.fromMainThread);
  EXPECT_EQ(results(), (Texts{"http://ete.fr/ete.html", "http://ete.fr/near.html", "http://ete.fr/raw.html"}));
}

TEST_F(ContentSearch, PagesFoundGetTheTitlesTheirPreparationWouldGive) {
  // The search has to read the page anyway, so a page that matches also gets its title and loses
  // the pending flag. both.html does not contain "news" and so keeps its file name as title.
  search("news", &store().cacheRoot);
  char title[64];
  document("http://links.org/nul.html")->copyTitle(title, sizeof title);
  EXPECT_STREQ(title, "Nul");
  EXPECT_FALSE(lockedFlags(*document("http://links.org/nul.html")) & item_flags::kTitlePending);
  // A plain text keeps its title from the URL, and so does a page not found.
  document("http://links.org/notes.txt")->copyTitle(title, sizeof title);
  EXPECT_STREQ(title, "notes.txt");
  document("http://www.net.com/both.html")->copyTitle(title, sizeof title);
  EXPECT_STREQ(title, "both.html");
}

// A page far larger than a block is searched through, its words found
// in its last block and where two blocks meet, a reference cut by them
// decoded; and it takes the title of its first block. Before, the page
// was read whole into one buffer, and one over 1 GiB never matched.
TEST_F(ContentSearch, APageOfManyBlocksIsSearchedToItsEnd) {
  Document* page = document("http://www.net.com/one.html");
  std::string text = "<title>Many</title>";
  while (text.size() < 100000) text += "<p>filler text of a large page</p>\n";
  text += "caf&eacute;";
  while (text.size() % 64 != 60) text += ' ';
  text += "distant-word";
  {
    FILE* file = fopen(joinPath(cache_, page->localFileName()).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
  }
  const struct {
    const char* words;
    bool found;
  } cases[] = {
      {"distant-word", true}, {"caf\xE9 many", true}, {"caf&eacute;", false}, {"distant-words", false},
      {"filler distant-word", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    for (int32_t block : {64, 1000, kSearchBlock}) {
      ContentMatcher matcher(c.words, block);
      EXPECT_EQ(matcher.contains(store(), page, false), c.found) << "block " << block;
    }
  }
  ContentMatcher matcher("distant-word", 64);
  ASSERT_TRUE(matcher.contains(store(), page, true));
  char title[64];
  page->copyTitle(title, sizeof title);
  EXPECT_STREQ(title, "Many");
}

// (Not under ThreadSanitizer, which would take long over 1 GiB and has no
// thread to watch here.)
#if !defined(_WIN32) && !defined(__SANITIZE_THREAD__)
// The same at its real size: a sparse file of zeros just over 1 GiB,
// taking no room on the disk, with the words at its end.
TEST_F(ContentSearch, APageLargerThan1GiBStillMatches) {
  Document* page = document("http://www.net.com/one.html");
  std::string path = joinPath(cache_, page->localFileName());
  FILE* file = fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  const long long size = (1LL << 30) + (1LL << 20);
  ASSERT_EQ(ftruncate(fileno(file), static_cast<off_t>(size)), 0);
  ASSERT_EQ(fseeko(file, static_cast<off_t>(size), SEEK_SET), 0);
  fputs("far &amp; away", file);
  fclose(file);
  EXPECT_TRUE(documentContains(store(), page, "far & away"));
}
#endif

// A title that the first block does not close is left to the page's
// preparation, which reads it whole.
TEST_F(ContentSearch, ATitleNotClosedInTheFirstBlockIsLeftToThePreparation) {
  Document* page = document("http://www.net.com/one.html");
  {
    FILE* file = fopen(joinPath(cache_, page->localFileName()).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fputs("<title>A title longer than the block</title> net", file);
    fclose(file);
  }
  ContentMatcher matcher("net", 16);
  ASSERT_TRUE(matcher.contains(store(), page, true));
  EXPECT_TRUE(lockedFlags(*page) & item_flags::kTitlePending);
  prepareDocument(store(), page);
  char title[64];
  page->copyTitle(title, sizeof title);
  EXPECT_STREQ(title, "A title longer than the block");
}

// With many candidates the worker shares them with its helpers: every
// candidate is stepped once and the hits come in the candidates' order.
TEST_F(ContentSearch, ManyCandidatesAreSharedAndTheirHitsKeepTheirOrder) {
  std::unique_ptr<ItemArray> once(candidatesOf(&store().cacheRoot));
  ItemArray* candidates = new ItemArray(nullptr, 10, 10, ItemArray::Options{});
  Texts expected;
  const std::set<std::string> hits = {"http://links.org/notes.txt", "http://www.net.com/both.html",
                                      "http://www.net.com/order.html", "http://www.net.com/upper.html"};
  // The documents over and over, in an order that changes each time.
  for (int32_t round = 0; round < 300; ++round) {
    for (int32_t i = 0; i < once->count(); ++i) {
      NamedItem* item = once->at((i * 7 + round) % once->count());
      ASSERT_GE(candidates->add(item), 0);
      if (hits.count(item->name())) expected.push_back(item->name());
    }
  }
  int32_t count = candidates->count();
  ASSERT_EQ(startSearch(&store(), &listener_, "net scape", candidates), 0);
  letWorkerFinish(&store());
  expectWorkMessages(listener_.messages(), WORK_SEARCH, count);
  Texts found;
  for (int32_t i = 0; i < store().searchHits.count(); ++i) found.push_back(store().searchHits.at(i)->name());
  EXPECT_EQ(found, expected);
}

TEST_F(ContentSearch, AReloadForgetsResultsThatWereNotFiledYet) {
  // The helper search() is not used because it would file the results at once; here they have to
  // wait until after the reload.
  ASSERT_EQ(startSearch(&store(), &listener_, "net", candidatesOf(&store().cacheRoot)), 0);
  letWorkerFinish(&store());
  // The reload destroys the documents found; filing afterwards files none.
  ASSERT_EQ(loadDocuments(&store()), 0);
  // The pending results refer to documents that no longer exist. The reload must have dropped
  // them, or filing would use destroyed objects.
  fileSearchResults(&store());
  EXPECT_TRUE(results().empty());
}

}  // namespace
