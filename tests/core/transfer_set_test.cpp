/*
 * Checks the set of files that a selection of documents hands to the clipboard or to a drop
 * target. Each test loads a fixture cache, picks documents by URL, builds a set and compares its
 * paths and target names. The set belongs to the test, which deletes it. The last test lays one
 * set out in three buffer formats and checks that paths and names keep the order of the selection.
 */
#include "actions/transfer_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/global_buffer.h"
#include "actions/transfer_formats.h"
#include "cache/document.h"
#include "cache/store_lock.h"
#include "store_fixture.h"
#include "test_paths.h"

namespace {

using Texts = std::vector<std::string>;

// The fixture cache "transfer", loaded and prepared (titles read), and its
// documents by URL.
class Transfer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(loadDocuments(&fixture.store), kSuccess);
    // Every document is prepared before a set is made, for the target names may depend on what
    // preparation reads.
    for (int32_t i = 0; i < fixture.store.cacheRoot.count(); ++i) {
      Domain* domain = fixture.store.cacheRoot.domain(i);
      for (int32_t j = 0; j < domain->count(); ++j) prepareDocument(fixture.store, domain->document(j));
    }
  }

  Document* document(const char* url) {
    Document* found = findDocument(fixture.store.cacheRoot, url);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. The
    // URL is printed to tell which lookup failed.
    EXPECT_NE(found, nullptr) << url;
    return found;
  }
  // A temporary list of documents, as the selection gives them.
  TransferSet* transfer(const Texts& urls) {
    ItemArray list(nullptr, 10, 10, {});
    for (const std::string& url : urls) list.add(document(url.c_str()));
    return createTransferSet(fixture.store, list);
  }
  std::string cachePath(const char* file) const { return directory + "\\" + file; }

  // Must stay above fixture: members are initialized in the order of declaration, and fixture is
  // built from this text.
  std::string directory = fixturePath("transfer");
  TestStore fixture{joinPath(makeScratchFolder(), "ZEVO.INI"), directory};
};

// The texts of a NUL-separated list that ends in a second NUL.
Texts listAt(const char* data, size_t limit) {
  Texts texts;
  size_t at = 0;
  // Each step passes one text and its NUL; an empty text marks the end. For "a", "b" and the
  // second NUL, at goes 0, 2, 4 and stops there. Reaching the limit instead means the end mark was
  // not found.
  while (at < limit && data[at]) {
    std::string text(data + at);
    texts.push_back(text);
    at += text.size() + 1;
  }
  EXPECT_LT(at, limit) << "the list does not end in a double NUL";
  return texts;
}

const Texts kThreePages = {"http://www.alpha.com/docs/page.htm", "http://www.beta.com/PAGE.HTM",
                           "http://www.gamma.com/Page.htm"};

TEST_F(Transfer, NamesAlikeButForCaseArriveUnderThreeNames) {
  TransferSet* set = transfer({kThreePages[0], kThreePages[1], kThreePages[2], "http://www.delta.com/report.html"});
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->count(), 4);
  Texts names, paths, local;
  for (int32_t i = 0; i < set->count(); ++i) {
    names.push_back(set->targetName(i));
    paths.push_back(set->path(i));
    local.push_back(set->localFileName(i));
  }
  // Names are compared without case but keep their own spelling, and the number goes before the
  // extension. It grows with each clash, so the third name gets 2.
  EXPECT_EQ(names, (Texts{"page.htm", "PAGE (1).HTM", "Page (2).htm", "report.html"}));
  // The renaming touches the target names only; the paths still lead to the files as they are
  // stored in the cache.
  EXPECT_EQ(paths, (Texts{cachePath("M0000001.HTM"), cachePath("M0000002.HTM"), cachePath("M0000003.HTM"),
                          cachePath("M0000006.HTM")}));
  EXPECT_EQ(local, (Texts{"M0000001.HTM", "M0000002.HTM", "M0000003.HTM", "M0000006.HTM"}));
  EXPECT_EQ(std::string(set->cacheDirectory()), directory);
  delete set;
}

TEST_F(Transfer, OnlyDocumentsWithTheirFileTakePart) {
  // Marking a document as deleted is enough to keep it out of the set, though it is still found by
  // its URL.
  changeFlagsLocked(document(kThreePages[1].c_str()), item_flags::kDeleted, 0);
  TransferSet* set = transfer(kThreePages);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->count(), 2);
  // The name the deleted document would have had is not given out.
  EXPECT_STREQ(set->targetName(1), "Page (1).htm");
  delete set;

  changeFlagsLocked(document(kThreePages[0].c_str()), item_flags::kDeleted, 0);
  changeFlagsLocked(document(kThreePages[2].c_str()), item_flags::kDeleted, 0);
  // With nothing left to transfer no set is made at all, so callers must expect null and not an
  // empty set.
  EXPECT_EQ(transfer(kThreePages), nullptr);
  EXPECT_EQ(transfer({}), nullptr);
}

// The set keeps what it needs: the store may reload (and destroy the
// documents) while the clipboard still holds it.
TEST_F(Transfer, TheSetOutlivesTheDocuments) {
  TransferSet* set = transfer({"http://www.alpha.com/", "http://www.alpha.com/logo.gif"});
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(loadDocuments(&fixture.store), kSuccess);
  // The store now names another directory, but the paths and the directory in the set must still
  // be those from when it was made.
  fixture.store.setCacheDirectory("elsewhere");
  EXPECT_STREQ(set->targetName(0), "Alpha Home.htm");
  EXPECT_STREQ(set->targetName(1), "logo.gif");
  EXPECT_EQ(std::string(set->path(1)), cachePath("M0000005.GIF"));
  EXPECT_EQ(std::string(set->cacheDirectory()), directory);
  delete set;
}

TEST_F(Transfer, TheFormatsHoldThePathsAndTheNamesInOneOrder) {
  TransferSet* set = transfer({kThreePages[2], kThreePages[0], "http://www.alpha.com/logo.gif"});
  ASSERT_NE(set, nullptr);
  const Texts paths = {cachePath("M0000003.HTM"), cachePath("M0000001.HTM"), cachePath("M0000005.GIF")};

  GlobalBuffer drop;
  setSeparator(&drop, "");
  ASSERT_TRUE(buildFileDrop(*set, &drop));
  // Only the first byte is given and the others become zero. In the DROPFILES layout the first
  // field is the offset of the list, and the zero in the last field marks single-byte text.
  const uint8_t header[kDropFilesHeaderSize] = {20};
  EXPECT_EQ(std::string(drop.data, kDropFilesHeaderSize),
            std::string(reinterpret_cast<const char*>(header), sizeof header));
  // The limit reaches one byte beyond used, so the second NUL may be the byte at index used, which
  // the count leaves out.
  EXPECT_EQ(listAt(drop.data + kDropFilesHeaderSize, drop.used + 1 - kDropFilesHeaderSize), paths);

  GlobalBuffer first;
  setSeparator(&first, "");
  ASSERT_TRUE(buildFirstFileName(*set, &first));
  // This format carries the first path alone, and here used does count its closing NUL.
  EXPECT_EQ(std::string(first.data, first.used), paths[0] + '\0');

  GlobalBuffer map;
  setSeparator(&map, "");
  ASSERT_TRUE(buildFileNameMap(*set, &map));
  // The numbering follows the selection: "Page.htm" was picked first and keeps its plain name, so
  // "page.htm" is the one that gets the number.
  EXPECT_EQ(listAt(map.data, map.used + 1), (Texts{"Page.htm", "page (1).htm", "logo.gif"}));

  for (GlobalBuffer* buffer : {&drop, &first, &map}) {
    freeBuffer(buffer);
    setSeparator(buffer, nullptr);
  }
  delete set;
}

}  // namespace
