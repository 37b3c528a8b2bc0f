/*
 * Follows hidden documents and hosts through whole program runs: a cache is loaded, items are
 * hidden or shown again, the lists are saved to an INI file and a later run reads them back. Each
 * test calls start first, may refresh the same store from another cache, and ends the run with
 * exit, which saves. Results are checked in two places, as flags on the loaded items and as names
 * in the file's two sections. The tests change the cache between loads to show when a name is kept
 * and when it is dropped.
 */
#include "cache/hidden_lists.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cache/cache_loader.h"
#include "cache/document_store.h"
#include "cache/ini_list.h"
#include "format/string_helpers.h"
#include "store_fixture.h"
#include "test_paths.h"

namespace {

// The run of the program over one INI file: a store made, loaded, used and
// saved at exit, as often as a test starts it.
class HiddenLists : public ::testing::Test {
 protected:
  // The path stays the same for all runs of one test, which is how the lists saved by one run
  // reach the next.
  void SetUp() override { ini_ = joinPath(makeScratchFolder(), "ZEVO.INI"); }
  // Starts a run on the cache; the load's result.
  MessageCode start(const std::string& cache) {
    // The run is kept even when the load fails, so that a test can still call exit and see what is
    // saved then.
    run_.reset(new TestStore(ini_, cache));
    if (run_->store.status() != 0) return run_->store.status();
    return loadDocuments(&run_->store);
  }
  MessageCode refresh(const std::string& cache) {
    // Unlike start, this keeps the store object, so lists already in memory carry over without a
    // save.
    run_->setDirectory(cache);
    return loadDocuments(&run_->store);
  }
  MessageCode exit() {
    // Saving needs the store, so it comes before the reset; the run ends even if saving failed.
    MessageCode result = saveHiddenLists(&run_->store);
    run_.reset();
    return result;
  }
  std::vector<std::string> section(const char* name) {
    // Read from the file anew at each call, so a test sees what was saved and not what a store
    // holds. The names are copied because the list goes away on return.
    ItemArray list(nullptr, 10, 10, {false, true, false});
    readIniList(&list, ini_.c_str(), name);
    std::vector<std::string> names;
    for (const NamedItem* item : list) names.push_back(item->name());
    return names;
  }
  // Looks in the tree of the latest load. The tests ask again after each load instead of keeping a
  // pointer from before it.
  Document* document(const char* url) { return findDocument(run_->store.cacheRoot, url); }
  Domain* domain(const char* host) { return findDomain(run_->store.cacheRoot, host); }
  // An item that was not found counts as not hidden, so a true result also proves that the item is
  // in the cache.
  static bool hidden(const NamedItem* item) { return item && item->hasFlags(item_flags::kHidden); }

  std::string ini_;
  // Null before start and after exit; refresh, document and domain need a run in progress.
  std::unique_ptr<TestStore> run_;
};

// Going from one of these caches to the other stands for a cache whose contents have changed.
const char kListing[] = "store_listing";
const char kDuplicates[] = "store_duplicates";

}  // namespace

TEST_F(HiddenLists, HiddenItemsSurviveARefreshAndARestart) {
  ASSERT_EQ(start(fixturePath(kListing)), 0);
  ASSERT_TRUE(hideDocument(&run_->store, document("http://www.quorv.com/logo.gif")));
  ASSERT_TRUE(hideDomain(&run_->store, domain("ftp.zevo.org")));
  ASSERT_EQ(refresh(fixturePath(kListing)), 0);
  EXPECT_TRUE(hidden(document("http://www.quorv.com/logo.gif")));
  EXPECT_FALSE(hidden(document("http://www.quorv.com/pic.png")));
  EXPECT_TRUE(hidden(domain("ftp.zevo.org")));
  // A domain's Hidden leaves its documents' flags alone.
  EXPECT_FALSE(hidden(document("ftp://ftp.zevo.org/pub/file.txt")));
  ASSERT_EQ(exit(), 0);
  EXPECT_EQ(section("Hidden Hosts"), (std::vector<std::string>{"ftp.zevo.org"}));
  EXPECT_EQ(section("Hidden Files"), (std::vector<std::string>{"http://www.quorv.com/logo.gif"}));

  ASSERT_EQ(start(fixturePath(kListing)), 0);
  EXPECT_TRUE(hidden(document("http://www.quorv.com/logo.gif")));
  EXPECT_TRUE(hidden(domain("ftp.zevo.org")));
  unhideDocument(&run_->store, document("http://www.quorv.com/logo.gif"));
  unhideDomain(&run_->store, domain("ftp.zevo.org"));
  // Unhiding takes the names out of the store's lists at once, before anything is saved.
  EXPECT_EQ(run_->store.hiddenFiles.count(), 0);
  EXPECT_EQ(run_->store.hiddenHosts.count(), 0);
  ASSERT_EQ(exit(), 0);
  EXPECT_EQ(section("Hidden Hosts"), std::vector<std::string>{});
  EXPECT_EQ(section("Hidden Files"), std::vector<std::string>{});
}

TEST_F(HiddenLists, AHostFirstSeenInCapitalsIsHiddenWhateverItsCaseLater) {
  ASSERT_TRUE(writeTestFile(
      ini_, "[Hidden Hosts]\r\nF0=MIXED.quorv.COM\r\n[Hidden Files]\r\nF0=HTTP://DUP.QUORV.COM/TIE.HTML\r\n"));
  ASSERT_EQ(start(fixturePath(kDuplicates)), 0);
  EXPECT_TRUE(hidden(domain("mixed.quorv.com")));
  EXPECT_TRUE(hidden(document("http://dup.quorv.com/tie.html")));
  // Hiding a document does not hide its host, though the host's name is part of the hidden URL.
  EXPECT_FALSE(hidden(domain("dup.quorv.com")));
  // Saving writes the names as the loaded items spell them.
  ASSERT_EQ(exit(), 0);
  std::vector<std::string> hosts = section("Hidden Hosts");
  ASSERT_EQ(hosts.size(), 1u);
  // Only the host's letters matter here, not their case; the URL below must match exactly, in the
  // lower case of the loaded document.
  EXPECT_EQ(compareNoCase(hosts[0].c_str(), "mixed.quorv.com"), 0);
  EXPECT_EQ(section("Hidden Files"), (std::vector<std::string>{"http://dup.quorv.com/tie.html"}));
}

TEST_F(HiddenLists, EntriesThatLeftTheCacheAreDroppedAtTheNextSuccessfulSave) {
  ASSERT_EQ(start(fixturePath(kListing)), 0);
  ASSERT_TRUE(hideDocument(&run_->store, document("http://www.quorv.com/logo.gif")));
  ASSERT_TRUE(hideDomain(&run_->store, domain("www.quorv.com")));
  ASSERT_EQ(exit(), 0);
  // The other cache holds www.quorv.com but not the logo.
  ASSERT_EQ(start(fixturePath(kDuplicates)), 0);
  // The host is found again and keeps its entry. The logo matches nothing in this cache, so the
  // save below leaves it out.
  EXPECT_TRUE(hidden(domain("www.quorv.com")));
  ASSERT_EQ(exit(), 0);
  EXPECT_EQ(section("Hidden Hosts"), (std::vector<std::string>{"www.quorv.com"}));
  EXPECT_EQ(section("Hidden Files"), std::vector<std::string>{});
}

// A refresh that fails after the documents were dropped, and a start
// without a cache, must not lose the lists at exit.
TEST_F(HiddenLists, AFailedLoadKeepsTheListsAsTheyWere) {
  ASSERT_EQ(start(fixturePath(kListing)), 0);
  ASSERT_TRUE(hideDocument(&run_->store, document("http://www.quorv.com/logo.gif")));
  ASSERT_TRUE(hideDomain(&run_->store, domain("zevo.org")));
  EXPECT_EQ(refresh(fixturePath("no-such-cache")), kNoValidCacheDirectory);
  // The tree is empty now, so a save that gathered names from loaded items alone would write two
  // empty sections.
  EXPECT_EQ(run_->store.cacheRoot.countNested(), 0);
  ASSERT_EQ(exit(), 0);
  EXPECT_EQ(section("Hidden Hosts"), (std::vector<std::string>{"zevo.org"}));
  EXPECT_EQ(section("Hidden Files"), (std::vector<std::string>{"http://www.quorv.com/logo.gif"}));

  // This run never had a loaded cache, so what exit leaves in the file can only stem from the
  // earlier save.
  EXPECT_EQ(start(fixturePath("no-such-cache")), kNoValidCacheDirectory);
  ASSERT_EQ(exit(), 0);
  EXPECT_EQ(section("Hidden Files"), (std::vector<std::string>{"http://www.quorv.com/logo.gif"}));

  // Once a load succeeds again, the lists follow the cache.
  ASSERT_EQ(start(fixturePath(kListing)), 0);
  EXPECT_TRUE(hidden(document("http://www.quorv.com/logo.gif")));
  // This load succeeds and finds neither zevo.org nor the logo, so both names go at exit.
  ASSERT_EQ(refresh(fixturePath(kDuplicates)), 0);
  ASSERT_EQ(exit(), 0);
  EXPECT_EQ(section("Hidden Hosts"), std::vector<std::string>{});
  EXPECT_EQ(section("Hidden Files"), std::vector<std::string>{});
}

TEST_F(HiddenLists, UnhideAllEmptiesBothSections) {
  ASSERT_EQ(start(fixturePath(kListing)), 0);
  ASSERT_TRUE(hideDocument(&run_->store, document("http://www.quorv.com/logo.gif")));
  // Hiding an item twice succeeds both times but leaves a single entry.
  ASSERT_TRUE(hideDocument(&run_->store, document("http://www.quorv.com/logo.gif")));
  EXPECT_EQ(run_->store.hiddenFiles.count(), 1);
  ASSERT_TRUE(hideDomain(&run_->store, domain("quorv.com")));
  ASSERT_EQ(exit(), 0);
  ASSERT_EQ(start(fixturePath(kListing)), 0);
  // Called in a second run, so it has to clear names that came from the file, not just those
  // hidden since the start.
  unhideAll(&run_->store);
  EXPECT_FALSE(hidden(document("http://www.quorv.com/logo.gif")));
  EXPECT_FALSE(hidden(domain("quorv.com")));
  ASSERT_EQ(exit(), 0);
  EXPECT_EQ(section("Hidden Hosts"), std::vector<std::string>{});
  EXPECT_EQ(section("Hidden Files"), std::vector<std::string>{});
}

TEST_F(HiddenLists, HiddenDeletedDocumentsStayListed) {
  ASSERT_EQ(start(fixturePath(kListing)), 0);
  Document* logo = document("http://www.quorv.com/logo.gif");
  ASSERT_TRUE(hideDocument(&run_->store, logo));
  // The document is still in the tree with both flags set; being marked deleted must not cost it
  // its entry when the lists are saved.
  logo->addFlags(item_flags::kDeleted);
  ASSERT_EQ(exit(), 0);
  EXPECT_EQ(section("Hidden Files"), (std::vector<std::string>{"http://www.quorv.com/logo.gif"}));
}
