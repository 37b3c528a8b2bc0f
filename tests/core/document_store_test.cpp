/*
 * Loads small browser caches from fixture folders and checks the resulting store: which entry
 * survives when several share a URL, how documents are grouped by host, how types get their
 * numbers, and what a reload or a failed load leaves behind. All cases but the first build a
 * TestStore, call loadDocuments and then query cacheRoot, searchResults or typeList. Where the
 * outcome depends on the order of the entries, the test replays readEntriesInFileOrder through a
 * small model of its own and compares the store with that, so the expected values follow the
 * fixture.
 */
#include "cache/document_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "cache/cache_loader.h"
#include "cache/preparation.h"
#include "cache/type_table.h"
#include "extract/file_helpers.h"
#include "format/string_helpers.h"
#include "platform/platform.h"
#include "store_fixture.h"
#include "test_paths.h"

namespace {

// Lowers only the ASCII letters ('A' is 65 and becomes 97, 'a') and leaves other bytes alone. The
// models below key their maps with it, so that two spellings of one URL meet in one slot.
std::string folded(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return lower;
}

std::string iniIn(const std::string& folder) { return joinPath(folder, "ZEVO.INI"); }

}  // namespace

TEST(DocumentStore, ConstructionFillsTheBuiltInTypesAndNamesTheRoots) {
  DocumentStore store(iniIn(makeScratchFolder()).c_str());
  ASSERT_EQ(store.status(), 0);
  const char* expected[] = {"text/html", "text/plain", "image/gif", "image/jpeg", "image/tiff", "image/xbm"};
  // The count is asserted first because the loop indexes the list. The order matters as much as
  // the names: a type's number is its position here, so text/html is 0 and text/plain is 1.
  ASSERT_EQ(store.typeList.count(), kBuiltInTypeCount);
  for (int32_t i = 0; i < kBuiltInTypeCount; ++i) EXPECT_STREQ(store.typeList.at(i)->name(), expected[i]);
  EXPECT_STREQ(store.cacheRoot.name(), "Netscape Cache");
  EXPECT_STREQ(store.searchResults.name(), "Search Results");
  EXPECT_TRUE(store.cacheRoot.hasFlags(item_flags::kKeepInTree));
  EXPECT_FALSE(store.searchResults.hasFlags(item_flags::kKeepInTree));
  EXPECT_EQ(store.savedCheckFrequency, 0xFF);
  EXPECT_STREQ(store.cacheDirectory(), "");
}

// The survivor of each URL (without regard to case) follows the order in
// which the reader hands the entries on: a later entry replaces the kept one
// unless that one was accessed later.
TEST(DocumentStore, DuplicateUrlsKeepTheLastAccessedAndTheLaterOnATie) {
  std::string cache = fixturePath("store_duplicates");
  std::vector<IndexEntry> entries = readEntriesInFileOrder(cache);
  ASSERT_EQ(entries.size(), 29u);
  // Keeps the whole entry under its folded URL, since both the survivor's own spelling and its
  // file name are compared later.
  std::map<std::string, IndexEntry> survivors;
  int earlierDropped = 0, tiesReplaced = 0;
  // For one URL with access times 5, 9, 7, 9 in this order, 9 replaces 5, 7 is dropped, and the
  // second 9 replaces the first on the tie. That counts one earlierDropped and one tiesReplaced.
  for (const IndexEntry& entry : entries) {
    auto found = survivors.find(folded(entry.url));
    if (found == survivors.end()) {
      survivors.emplace(folded(entry.url), entry);
    } else if (found->second.lastAccessed > entry.lastAccessed) {
      ++earlierDropped;
    } else {
      if (found->second.lastAccessed == entry.lastAccessed) ++tiesReplaced;
      found->second = entry;
    }
  }
  // The fixture holds both kinds of conflict whatever the hash order.
  ASSERT_GT(earlierDropped, 0);
  ASSERT_GT(tiesReplaced, 0);

  TestStore test(iniIn(makeScratchFolder()), cache);
  ASSERT_EQ(loadDocuments(&test.store), 0);
  std::vector<std::string> urls = documentUrls(test.store.cacheRoot);
  // Equal sizes catch documents that went missing. A stray one is caught below, where at() throws
  // for a URL the model does not hold.
  EXPECT_EQ(urls.size(), survivors.size());
  for (const std::string& url : urls) {
    Document* document = findDocument(test.store.cacheRoot, url.c_str());
    ASSERT_NE(document, nullptr) << url;
    const IndexEntry& survivor = survivors.at(folded(url));
    // Compared with its letter case: the document must carry the spelling of the entry that won,
    // not of the one it replaced.
    EXPECT_EQ(url, survivor.url);
    EXPECT_STREQ(document->localFileName(), survivor.file.c_str()) << url;
    // Found whatever the letter case of the question.
    EXPECT_EQ(findDocument(test.store.cacheRoot, folded(url).c_str()), document);
  }
}

// A large load sorts its domains on several threads: every document is
// there once, in the domain of its host, in URL order.
TEST(DocumentStore, ALargeLoadSortsEveryDomainByUrl) {
  std::string cache = fixturePath("store_large");
  std::vector<IndexEntry> entries = readEntriesInFileOrder(cache);
  ASSERT_EQ(entries.size(), 9000u);
  TestStore test(iniIn(makeScratchFolder()), cache);
  ASSERT_EQ(loadDocuments(&test.store), 0);
  const RootFolder& root = test.store.cacheRoot;
  ASSERT_GT(root.count(), 40);
  // Runs on across the domains, while j starts again in each, so it ends as the total of
  // documents.
  size_t documents = 0;
  for (int32_t i = 0; i < root.count(); ++i) {
    const Domain& domain = *root.domain(i);
    for (int32_t j = 0; j < domain.count(); ++j, ++documents) {
      const Document& document = *domain.document(j);
      // Compares addresses, so the lookup has to lead to this very object. It also shows that the
      // order within the domain and the search in it agree.
      EXPECT_EQ(findDocument(root, document.name()), &document) << document.name();
      if (j > 0) {
        // Strictly less, so neighbours prove two things at once: the order, and that no URL stands
        // twice in a domain, even in another letter case.
        EXPECT_LT(platform::compareTextNoCase(domain.document(j - 1)->name(), document.name()), 0);
      }
    }
  }
  // Holds only while each of the fixture's 9000 entries has a URL of its own without regard to
  // case, since a duplicate would be merged away during the load.
  EXPECT_EQ(documents, entries.size());
}

// A document's text is read inside the store's cache folder: every byte
// of its file, or the first `limit`, with the count.
TEST(DocumentStore, ReadDocumentTextGivesTheFilesBytesWithTheirCount) {
  const std::string cache = fixturePath("generated");
  TestStore test(iniIn(makeScratchFolder()), cache);
  ASSERT_EQ(loadDocuments(&test.store), 0);
  ASSERT_NE(test.store.cacheFolder(), nullptr);
  int32_t documents = 0;
  for (int32_t i = 0; i < test.store.cacheRoot.count(); ++i) {
    const Domain& domain = *test.store.cacheRoot.domain(i);
    for (int32_t j = 0; j < domain.count(); ++j, ++documents) {
      const Document& document = *domain.document(j);
      // Opened as binary because the comparison is byte for byte; text mode would translate line
      // ends on Windows.
      std::ifstream in(joinPath(cache, document.fileNameOnDisk()), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // -1 reads without a limit, 0 must still give a text, an empty one, and 7 cuts. For a file
      // of 3 bytes the limit of 7 expects just those 3, as substr stops at the end.
      for (int32_t limit : {-1, 0, 7}) {
        int32_t length = -1;
        char* text = readDocumentText(test.store, document, limit, &length);
        ASSERT_NE(text, nullptr) << document.name();
        const std::string expected = limit < 0 ? bytes : bytes.substr(0, static_cast<size_t>(limit));
        // Built from the count and not as a C string, so that NUL bytes inside a file are compared
        // too. A count left at -1 could not pass.
        EXPECT_EQ(std::string(text, static_cast<size_t>(length)), expected) << document.name() << " " << limit;
        // The text is closed by a NUL that the count does not include.
        EXPECT_EQ(text[length], 0);
        // The caller owns each text it gets and has to give it back this way.
        releaseFileText(text);
      }
    }
  }
  // Keeps the test from passing on an empty store, where the loops would check nothing.
  EXPECT_GT(documents, 1000);
}

// Filing entries one at a time in file order would file an entry whose
// file is listed unless a document of its URL accessed later was filed
// before it; a new type is numbered when such an entry brings it. Entries
// that are never filed leave no number behind.
TEST(DocumentStore, TypesAreNumberedOnlyByFiledDocumentsInReadingOrder) {
  std::string cache = fixturePath("store_types");
  // Access time of the entry filed last for each folded URL.
  std::map<std::string, uint32_t> filedAccess;
  std::vector<std::string> expected = {"text/html", "text/plain", "image/gif", "image/jpeg", "image/tiff", "image/xbm"};
  int lostDuplicates = 0;
  for (const IndexEntry& entry : readEntriesInFileOrder(cache)) {
    // With access times 5, 9, 7 for one URL, the entries of 5 and 9 are both filed in turn and
    // only 7 is lost. The type of the first therefore keeps its number even though its document is
    // replaced, which is why the survivors alone could not predict the list.
    auto filed = filedAccess.find(folded(entry.url));
    if (filed != filedAccess.end() && filed->second > entry.lastAccessed) {
      ++lostDuplicates;
      continue;
    }
    filedAccess[folded(entry.url)] = entry.lastAccessed;
    bool known = false;
    // Types are matched without regard to case, and the spelling seen first is the one that stays.
    // The first new type gets number 6, after the built-in ones.
    for (const std::string& type : expected) known = known || folded(type) == folded(entry.type);
    if (!known) expected.push_back(entry.type);
  }
  ASSERT_GT(lostDuplicates, 0);

  TestStore test(iniIn(makeScratchFolder()), cache);
  ASSERT_EQ(loadDocuments(&test.store), 0);
  std::vector<std::string> numbered;
  for (int32_t i = 0; i < test.store.typeList.count(); ++i) numbered.push_back(test.store.typeList.at(i)->name());
  EXPECT_EQ(numbered, expected);
  for (const std::string& url : documentUrls(test.store.cacheRoot)) {
    const Document* document = findDocument(test.store.cacheRoot, url.c_str());
    ASSERT_GE(document->typeNumber(), 0) << url;
    ASSERT_LT(document->typeNumber(), test.store.typeList.count()) << url;
    EXPECT_STREQ(document->typeName(), test.store.typeList.at(document->typeNumber())->name()) << url;
    // Numbers 0 and 1 are the two text types, so every number from 2 on must carry the flag.
    EXPECT_EQ(document->hasFlags(item_flags::kNotText), document->typeNumber() > 1) << url;
  }
  // A reload finds every type numbered already and numbers nothing anew.
  ASSERT_EQ(loadDocuments(&test.store), 0);
  EXPECT_EQ(test.store.typeList.count(), static_cast<int32_t>(expected.size()));
}

TEST(DocumentStore, HostsShareADomainDespiteCaseAndPortsNamedAsFirstSeen) {
  std::string cache = fixturePath("store_duplicates");
  std::string firstMixedHost;
  for (const IndexEntry& entry : readEntriesInFileOrder(cache)) {
    if (folded(entry.url).find("mixed.quorv.com") == std::string::npos) continue;
    std::string host = entry.url.substr(7, entry.url.find_first_of(":/", 7) - 7);
    firstMixedHost = host;
    break;
  }
  TestStore test(iniIn(makeScratchFolder()), cache);
  ASSERT_EQ(loadDocuments(&test.store), 0);
  EXPECT_EQ(domainNames(test.store.cacheRoot),
            (std::vector<std::string>{"dup.quorv.com", firstMixedHost, "quorv.com", "www.quorv.com"}));
  Domain* mixed = findDomain(test.store.cacheRoot, "MIXED.quorv.COM");
  ASSERT_NE(mixed, nullptr);
  EXPECT_EQ(mixed->count(), 3);
  EXPECT_TRUE(mixed->hasFlags(item_flags::kHideable));
  // The out parameter tells a missing document from a missing host: it is set to the host's domain
  // even when the URL is not found there, and to null when the host has no domain.
  Domain* found = nullptr;
  EXPECT_NE(findDocument(test.store.cacheRoot, "http://mixed.quorv.com:81/c.html", &found), nullptr);
  EXPECT_EQ(found, mixed);
  EXPECT_EQ(findDocument(test.store.cacheRoot, "http://mixed.quorv.com/none.html", &found), nullptr);
  EXPECT_EQ(found, mixed);
  EXPECT_EQ(findDocument(test.store.cacheRoot, "http://nowhere.quorv.com/a.html", &found), nullptr);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(findDocument(test.store.cacheRoot, "no host at all", &found), nullptr);
}

TEST(DocumentStore, ListingKeepsHostAndUrlOrderAndDropsEntriesWithoutSchemeOrHost) {
  TestStore test(iniIn(makeScratchFolder()), fixturePath("store_listing"));
  ASSERT_EQ(loadDocuments(&test.store), 0);
  EXPECT_EQ(domainNames(test.store.cacheRoot),
            (std::vector<std::string>{"ftp.zevo.org", "quorv.com", "secure.zevo.org", "www.quorv.com", "zevo.org"}));
  std::vector<std::string> urls = documentUrls(test.store.cacheRoot);
  for (const std::string& url : urls) {
    EXPECT_EQ(url.find('\\'), std::string::npos) << url;
    EXPECT_EQ(url.find("noscheme"), std::string::npos) << url;
    EXPECT_EQ(url.find("nohost"), std::string::npos) << url;
  }
  EXPECT_NE(findDocument(test.store.cacheRoot, "http://quorv.com/back/slash.html"), nullptr);
  EXPECT_EQ(urls.size(), 15u);
  // Types numbered in order of first appearance after the six built-in ones.
  EXPECT_EQ(findDocument(test.store.cacheRoot, "https://secure.zevo.org/account.html")->typeNumber(), 0);
  EXPECT_EQ(findDocument(test.store.cacheRoot, "http://www.quorv.com/readme.txt")->typeNumber(), 1);
  int32_t png = findDocument(test.store.cacheRoot, "http://www.quorv.com/pic.png")->typeNumber();
  int32_t zip = findDocument(test.store.cacheRoot, "http://www.quorv.com/app.zip")->typeNumber();
  int32_t untyped = findDocument(test.store.cacheRoot, "http://zevo.org/untyped")->typeNumber();
  // Which of the three comes first depends on the reading order, so only the lower bound is
  // checked here. The count then shows that three types were added: 6 + 3 = 9.
  EXPECT_GE(png, kBuiltInTypeCount);
  EXPECT_GE(zip, kBuiltInTypeCount);
  EXPECT_GE(untyped, kBuiltInTypeCount);
  EXPECT_EQ(test.store.typeList.count(), kBuiltInTypeCount + 3);
  EXPECT_STREQ(test.store.typeList.at(png)->name(), "image/png");
}

TEST(DocumentStore, InsertDocumentFilesSearchResultsWithoutOwningThem) {
  TestStore test(iniIn(makeScratchFolder()), fixturePath("store_listing"));
  ASSERT_EQ(loadDocuments(&test.store), 0);
  Document* document = findDocument(test.store.cacheRoot, "http://www.quorv.com/logo.gif");
  ASSERT_NE(document, nullptr);
  Domain* domain = nullptr;
  // The document already belongs to a domain of the cache root. Filing it here makes a second
  // domain for its host, one that only refers to it.
  EXPECT_EQ(insertDocument(&test.store.searchResults, document, &domain), 0);
  ASSERT_NE(domain, nullptr);
  EXPECT_STREQ(domain->name(), "www.quorv.com");
  EXPECT_FALSE(domain->isOwning());
  // Hide and Unhide apply only to the cache root's domains.
  EXPECT_FALSE(domain->hasFlags(item_flags::kHideable));
  EXPECT_TRUE(findDomain(test.store.cacheRoot, "www.quorv.com")->hasFlags(item_flags::kHideable));
  // Emptying the domains leaves them in the root, so dropping them is a step of its own. The
  // document must outlive both, which the last two checks show by finding it again and reading its
  // type.
  test.store.searchResults.removeAllNested();
  dropEmptyDomains(&test.store.searchResults);
  EXPECT_EQ(test.store.searchResults.count(), 0);
  EXPECT_EQ(findDocument(test.store.cacheRoot, "http://www.quorv.com/logo.gif"), document);
  EXPECT_STREQ(document->typeName(), "image/gif");
}

TEST(DocumentStore, AReloadKeepsTheDomainsOfHostsThatStillHaveDocuments) {
  std::string folder = makeScratchFolder();
  TestStore test(iniIn(folder), fixturePath("store_listing"));
  ASSERT_EQ(loadDocuments(&test.store), 0);
  Domain* kept = findDomain(test.store.cacheRoot, "www.quorv.com");
  // A mark that a newly made domain would not carry. The pointer alone would prove less, because a
  // new object can land at the address of a destroyed one.
  kept->treeItem = 42;
  test.setDirectory(fixturePath("store_duplicates"));
  ASSERT_EQ(loadDocuments(&test.store), 0);
  // The domains of hosts without documents stay, empty, until the preparing
  // work has ended.
  EXPECT_EQ(findDomain(test.store.cacheRoot, "ftp.zevo.org")->count(), 0);
  EXPECT_EQ(findDomain(test.store.cacheRoot, "www.quorv.com"), kept);
  EXPECT_EQ(kept->treeItem, 42u);
  EXPECT_EQ(kept->count(), 1);
  dropEmptyDomains(&test.store.cacheRoot);
  EXPECT_EQ(findDomain(test.store.cacheRoot, "ftp.zevo.org"), nullptr);
  EXPECT_EQ(findDomain(test.store.cacheRoot, "www.quorv.com"), kept);
  // The five hosts of the first listing and the two new ones, dup and mixed, make seven; ftp,
  // secure and zevo.org have no documents left and go, so four remain.
  EXPECT_EQ(test.store.cacheRoot.count(), 4);
}

TEST(DocumentStore, AnInvalidDirectoryKeepsTheFormerOneAndEmptiesTheDomains) {
  TestStore test(iniIn(makeScratchFolder()), fixturePath("store_listing"));
  ASSERT_EQ(loadDocuments(&test.store), 0);
  // Copied into a string, so that the comparison after the failed load does not read the store's
  // own buffer against itself.
  std::string former = test.store.cacheDirectory();
  test.setDirectory(fixturePath("no-such-cache"));
  EXPECT_EQ(loadDocuments(&test.store), kNoValidCacheDirectory);
  EXPECT_EQ(test.store.cacheDirectory(), former);
  // The failed load still removes the documents of the former directory, though its name is kept.
  // The five domains stay behind empty, as after a reload.
  EXPECT_EQ(test.store.cacheRoot.countNested(), 0);
  EXPECT_EQ(test.store.cacheRoot.count(), 5);
}
