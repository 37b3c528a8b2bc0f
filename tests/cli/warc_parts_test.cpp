// The export part by part: whatever the size of a part, the archive is the
// one of the whole store loaded at once, and the cache files of a part are
// looked up as the whole listing finds them.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "cache/cache_loader.h"
#include "cache/document.h"
#include "cache/document_store.h"
#include "cache/index_pages.h"
#include "cache/preparation.h"
#include "cache/wanted_cache_files.h"
#include "cli/index_codings.h"
#include "cli/warc_export.h"
#include "cli/warc_parts.h"
#include "gzip_members.h"
#include "test_paths.h"

namespace {

// A store of a fixture cache in either layout, as the console tool reads it.
struct ToolStore {
  ToolStore(const std::string& iniFile, const std::string& directory)
      : directory_(directory), source(directory_.c_str(), IndexNames::WindowsOrUnix), store(iniFile.c_str()) {
    store.directorySource = &source;
  }
  std::string directory_;
  FixedCacheDirectory source;
  DocumentStore store;
};

struct RecordingListener : ExportListener {
  void documentDone(int32_t done, int32_t total) override {
    EXPECT_EQ(done, ++calls);
    EXPECT_GE(total, done);
  }
  void documentLeftOut(const Document& document) override { leftOut.push_back(document.name()); }
  int32_t calls = 0;
  std::vector<std::string> leftOut;
};

// The records of the archive, with the random record identifiers blanked;
// empty when the file is not a run of gzip members.
std::vector<std::string> recordsOf(const std::string& bytes) {
  std::vector<std::string> records = gzipMembersOf(bytes);
  for (std::string& record : records) {
    for (size_t at = record.find("urn:uuid:"); at != std::string::npos; at = record.find("urn:uuid:", at + 1)) {
      record.replace(at + 9, 36, std::string(36, 'x'));
    }
  }
  return records;
}

WarcExport exportTo(const std::string& path, bool withTitles) {
  static std::string kept;
  kept = path;
  return WarcExport{kept.c_str(), "out.warc.gz", "zevo-cache test", 1000000000u, withTitles, 3, nullptr, nullptr};
}

struct Exported {
  WarcExportResult result;
  std::vector<std::string> records;
  std::vector<std::string> leftOut;
  int32_t calls;
};

// The whole store loaded at once, as the tool loaded it before it exported
// part by part.
Exported exportWhole(const std::string& scratch, const std::string& fixture, bool withTitles) {
  ToolStore test(joinPath(scratch, "whole.ini"), fixture);
  Exported exported = {};
  EXPECT_EQ(loadDocuments(&test.store), kSuccess);
  if (withTitles) {
    for (int32_t i = 0; i < test.store.cacheRoot.count(); ++i)
      prepareDomain(&test.store, test.store.cacheRoot.domain(i));
  }
  IndexCodings codings;
  EXPECT_EQ(codings.read(fixture.c_str(), test.store.cacheRoot), kSuccess);
  const std::string path = joinPath(scratch, "whole.warc.gz");
  RecordingListener listener;
  exported.result = exportWarc(test.store, codings, exportTo(path, withTitles), &listener);
  exported.records = recordsOf(readTestFile(path));
  exported.leftOut = listener.leftOut;
  exported.calls = listener.calls;
  return exported;
}

Exported exportInParts(const std::string& scratch, const std::string& fixture, bool withTitles, int32_t partEntries) {
  ToolStore test(joinPath(scratch, "parts.ini"), fixture);
  Exported exported = {};
  const std::string path = joinPath(scratch, "parts.warc.gz");
  RecordingListener listener;
  MessageCode cacheFailure = -5;
  exported.result = exportWarcByParts(&test.store, exportTo(path, withTitles), partEntries, &listener, &cacheFailure);
  EXPECT_EQ(cacheFailure, kSuccess);
  exported.records = recordsOf(readTestFile(path));
  exported.leftOut = listener.leftOut;
  exported.calls = listener.calls;
  // The store is left empty for the next use.
  EXPECT_EQ(test.store.cacheRoot.count(), 0);
  return exported;
}

}  // namespace

// Parts of one entry (every host a part of its own, or more when a host
// has more), of a few, and of the whole cache; with the titles and
// without. The fixtures hold types spelt otherwise over several hosts,
// duplicate URLs, hosts equal but for case, missing files, codings, files
// spelt otherwise on disk (in the Unix layout too), many hosts.
TEST(WarcParts, AnyPartSizeGivesTheArchiveOfTheWholeStore) {
  const std::string scratch = makeScratchFolder();
  for (const char* name : {"warc_parts", "warc_export", "store_duplicates", "store_types", "letter_case-unix",
                           "store_many_hosts", "generated"}) {
    const std::string fixture = fixturePath(name);
    for (bool withTitles : {false, true}) {
      const Exported whole = exportWhole(scratch, fixture, withTitles);
      ASSERT_EQ(whole.result.failure, ExportFailure::None) << name;
      ASSERT_GT(whole.records.size(), 1u) << name;
      for (int32_t partEntries : {1, 2, 3, 7, 1 << 20}) {
        SCOPED_TRACE(std::string(name) + (withTitles ? " with titles, parts of " : ", parts of ") +
                     std::to_string(partEntries));
        const Exported parts = exportInParts(scratch, fixture, withTitles, partEntries);
        EXPECT_EQ(parts.result.failure, ExportFailure::None);
        EXPECT_EQ(parts.result.exported, whole.result.exported);
        EXPECT_EQ(parts.result.leftOut, whole.result.leftOut);
        EXPECT_EQ(parts.leftOut, whole.leftOut);
        EXPECT_EQ(parts.calls, whole.calls);
        ASSERT_EQ(parts.records.size(), whole.records.size());
        for (size_t i = 0; i < whole.records.size(); ++i) EXPECT_EQ(parts.records[i], whole.records[i]) << i;
      }
    }
  }
}

// The fixture's type spelt six ways keeps the spelling of the entry met
// first, a host of its own without a file. (Which of two files alike on
// disk a name finds depends on the system's collation: the test above
// holds it to the whole listing's.)
TEST(WarcParts, TheFixtureCrossesThePartsWhereItMatters) {
  const std::string scratch = makeScratchFolder();
  const Exported parts = exportInParts(scratch, fixturePath("warc_parts"), true, 1);
  ASSERT_EQ(parts.result.failure, ExportFailure::None);
  std::string all;
  for (const std::string& record : parts.records) all += record;
  EXPECT_NE(all.find("Content-Type: Application/X-Shared\r\n"), std::string::npos);
  EXPECT_EQ(all.find("Content-Type: application/x-shared\r\n"), std::string::npos);
  EXPECT_EQ(all.find("Content-Type: APPLICATION/X-SHARED\r\n"), std::string::npos);
  EXPECT_NE(all.find("<title>AB</title>"), std::string::npos);
  EXPECT_NE(all.find("<title>Spelt otherwise</title>"), std::string::npos);
  EXPECT_NE(all.find("<title>One again</title>"), std::string::npos);
  EXPECT_EQ(all.find("<title>One</title>"), std::string::npos);
  EXPECT_NE(all.find("<title>Tie two</title>"), std::string::npos);
}

TEST(WarcParts, ACacheThatCannotBeReadMakesNoFile) {
  const std::string scratch = makeScratchFolder();
  ToolStore test(joinPath(scratch, "parts.ini"), joinPath(scratch, "no-such-cache"));
  const std::string path = joinPath(scratch, "out.warc.gz");
  MessageCode cacheFailure = kSuccess;
  WarcExportResult result = exportWarcByParts(&test.store, exportTo(path, false), 4, nullptr, &cacheFailure);
  EXPECT_EQ(result.failure, ExportFailure::Cache);
  EXPECT_EQ(cacheFailure, kNoValidCacheDirectory);
  EXPECT_EQ(readTestFile(path), "");
  EXPECT_EQ(readTestFile(path + ".part"), "");
}

namespace {

struct Found {
  FolderNames::Lookup lookup;
  std::string listed;
  bool operator==(const Found& other) const { return lookup == other.lookup && listed == other.listed; }
};

Found findIn(FolderNames& names, const char* name) {
  const char* listed = nullptr;
  FolderNames::Lookup lookup = names.find(name, &listed);
  return Found{lookup, listed ? listed : ""};
}

}  // namespace

// Each wanted name is found as the whole listing finds it: spelt as on
// disk (asked of the system name by name, or listed), spelt otherwise (one
// file alike), missing, a folder, a path that is no listed name, and alike
// two files on disk, which takes the whole listing; the other listings
// hold the few files wanted, not the folder.
TEST(WantedCacheFiles, NamesAreFoundAsTheWholeListingFindsThem) {
  struct Case {
    const char* fixture;
    std::vector<const char*> names;
    bool whole;  // the whole listing is needed
  };
  const Case cases[] = {
      {"warc_parts", {"M1.HTM", "AB.HTM"}, false},
      {"warc_parts", {"M1.HTM", "Spelt.HTM", "spelt.htm", "H1.HTM", "m2.htm"}, false},
      {"warc_parts", {"M1.HTM", "Ab.HTM", "H1.HTM"}, true},
      {"warc_parts", {}, false},
      {"letter_case-unix", {"7D/cache3300A1B200067D.html", "1F/cache3300A1B400001F1.html", "0A/none.gif"}, false},
      {"letter_case-unix", {"1F/cache3300A1B400001F1.html"}, false},
      {"letter_case-unix", {"1F/cache3300A1B400001F1.html", "7d"}, false},
      {"letter_case-unix", {"1F/cache3300A1B400001F1.html", "1F/../1F/cache3300A1B400001F1.html"}, false},
      {"warc_parts", {"M1.HTM", "./M2.HTM", "M3.HTM/"}, false},
  };
  for (const Case& test : cases) {
    const std::string directory = fixturePath(test.fixture);
    index_pages::OpenedIndex index;
    ASSERT_EQ(index_pages::openIndex(directory.c_str(), IndexNames::WindowsOrUnix, &index), kSuccess);
    MessageCode failure = -5;
    FolderNames* whole = index_pages::listCacheFiles(directory.c_str(), index, &failure);
    ASSERT_NE(whole, nullptr);
    // Asked name by name where the system can, and listed.
    for (bool perFile : {true, false}) {
      FolderNames* wanted = listWantedCacheFiles(directory.c_str(), index, test.names.data(),
                                                 static_cast<int32_t>(test.names.size()), perFile, &failure);
      ASSERT_NE(wanted, nullptr);
      for (const char* name : test.names) {
        const Found expected = findIn(*whole, name);
        const Found got = findIn(*wanted, name);
        EXPECT_TRUE(got == expected) << test.fixture << " " << name << (perFile ? " per file: " : ": ") << got.listed
                                     << " for " << expected.listed;
      }
      if (test.whole) {
        EXPECT_EQ(wanted->count(), whole->count()) << test.fixture;
      } else {
        EXPECT_LE(wanted->count(), static_cast<int32_t>(test.names.size())) << test.fixture;
        EXPECT_LT(wanted->count(), whole->count()) << test.fixture;
      }
      delete wanted;
    }
    platform::closeFile(index.file);
    delete whole;
  }
}
