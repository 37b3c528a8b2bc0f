// The export of a loaded store, in the process: what happens to documents
// whose files go missing after the load, and to an archive that cannot be
// written whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <string>
#include <vector>

#include "cache/cache_loader.h"
#include "cache/document.h"
#include "cli/index_codings.h"
#include "cli/warc_export.h"
#include "gzip_members.h"
#include "store_fixture.h"
#include "test_paths.h"

namespace {

// Keeps what the export reports, in order, and checks on each call that the done count goes 1, 2,
// 3 without a gap or a repeat.
struct RecordingListener : ExportListener {
  void documentDone(int32_t done, int32_t total) override {
    EXPECT_EQ(done, ++calls);
    totals.push_back(total);
  }
  void documentLeftOut(const Document& document) override { leftOut.push_back(document.name()); }
  int32_t calls = 0;
  std::vector<int32_t> totals;
  std::vector<std::string> leftOut;
};

// An export that stopped after some batches were written, over an older
// archive at `path`: that archive stays as it was and no part file is left.
void expectStoppedPartWay(const WarcExportResult& result, ExportFailure failure, const RecordingListener& listener,
                          const std::string& path) {
  EXPECT_EQ(result.failure, failure);
  // Some progress must have been reported, so an export that failed before its first document does
  // not pass as one stopped part way.
  EXPECT_GT(listener.calls, 0);
  EXPECT_LT(listener.calls, 1500);
  EXPECT_EQ(readTestFile(path), "an older archive");
  // Opening for reading creates nothing, so a null result means that the part file is not there.
  FILE* part = fopen((path + ".part").c_str(), "rb");
  EXPECT_EQ(part, nullptr);
  if (part) fclose(part);
}

// The value of a header in a record's leading header block, or empty when it is absent. The line
// break before the name keeps it from matching the tail of a longer name, and a match beyond the
// first blank line is refused because it lies in the body. The name's case must match.
std::string headerOf(const std::string& record, const std::string& name) {
  size_t start = record.find("\r\n" + name + ": ");
  if (start == std::string::npos || start > record.find("\r\n\r\n")) return "";
  // Skips the line break, the name and the colon with its space: for "WARC-Type" that is 9 + 4 =
  // 13 characters.
  start += name.size() + 4;
  return record.substr(start, record.find("\r\n", start) - start);
}

// A request with a fixed time and no interruption check. It holds only a pointer to the path, so
// the text lives in a static string that outlasts this call; the next call replaces it, so one
// request must be used up before another is made.
WarcExport exportTo(const std::string& path, int32_t threads) {
  static std::string kept;
  kept = path;
  return WarcExport{kept.c_str(), "out.warc.gz", "zevo-cache test", 1000000000u, false, threads, nullptr, nullptr};
}

}  // namespace

// Loads the store from the full fixture, then points it at a folder lacking some files, and
// compares the archive and the reports with the lists of kept and missing names gathered on the
// way.
TEST(WarcExport, LeavesOutDocumentsWhoseFilesWentAndKeepsTheStoresOrder) {
  const std::string scratch = makeScratchFolder();
  const std::string fixture = fixturePath("generated");
  TestStore test(joinPath(scratch, "ZEVO.INI"), fixture);
  ASSERT_EQ(loadDocuments(&test.store), kSuccess);
  IndexCodings codings;
  // Read from the fixture while the store still matches it; the scratch folder receives only the
  // documents' files.
  ASSERT_EQ(codings.read(fixture.c_str(), test.store.cacheRoot), kSuccess);
  // The cache moves to a copy that lacks the files of some documents.
  std::vector<std::string> urls = documentUrls(test.store.cacheRoot);
  std::vector<std::string> gone, kept;
  // n runs on across domains, so it is a document's place in the whole store, while j starts again
  // in each domain.
  for (int32_t i = 0, n = 0; i < test.store.cacheRoot.count(); ++i) {
    const Domain& domain = *test.store.cacheRoot.domain(i);
    for (int32_t j = 0; j < domain.count(); ++j, ++n) {
      const Document& document = *domain.document(j);
      // Picks documents 5, 102, 199 and so on, which spreads the gaps over the store.
      if (n % 97 == 5) {
        gone.push_back(document.name());
        continue;
      }
      kept.push_back(document.name());
      std::string name = document.localFileName();
      ASSERT_TRUE(writeTestFile(joinPath(scratch, name), readTestFile(joinPath(fixture, name))));
    }
  }
  // Changed only after the load, so the store still lists the documents whose files were not
  // copied.
  ASSERT_TRUE(test.store.setCacheDirectory(scratch.c_str()));

  // One thread, and more threads than processors, alike.
  for (int32_t threads : {1, 5}) {
    RecordingListener listener;
    const std::string archive = joinPath(scratch, "out.warc.gz");
    WarcExportResult result = exportWarc(test.store, codings, exportTo(archive, threads), &listener);
    EXPECT_EQ(result.failure, ExportFailure::None) << threads;
    EXPECT_EQ(result.exported, static_cast<int32_t>(kept.size())) << threads;
    EXPECT_EQ(result.leftOut, static_cast<int32_t>(gone.size())) << threads;
    EXPECT_EQ(listener.leftOut, gone) << threads;
    // Documents left out count as done too, so progress reaches the full total.
    EXPECT_EQ(listener.calls, static_cast<int32_t>(urls.size())) << threads;
    EXPECT_EQ(listener.totals, std::vector<int32_t>(urls.size(), static_cast<int32_t>(urls.size()))) << threads;

    std::vector<std::string> records = gzipMembersOf(readTestFile(archive));
    // One more than the documents kept, for the warcinfo record that leads the archive; document i
    // is therefore record i + 1.
    ASSERT_EQ(records.size(), kept.size() + 1) << threads;
    EXPECT_EQ(headerOf(records[0], "WARC-Type"), "warcinfo");
    // The request's 1000000000 seconds since 1970, written as a UTC date.
    EXPECT_EQ(headerOf(records[0], "WARC-Date"), "2001-09-09T01:46:40Z");
    EXPECT_EQ(headerOf(records[0], "WARC-Filename"), "out.warc.gz");
    const std::string warcinfo = headerOf(records[0], "WARC-Record-ID");
    for (size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(headerOf(records[i + 1], "WARC-Type"), "response") << i;
      EXPECT_EQ(headerOf(records[i + 1], "WARC-Target-URI"), kept[i]) << i;
      EXPECT_EQ(headerOf(records[i + 1], "WARC-Warcinfo-ID"), warcinfo) << i;
    }
  }
}

TEST(WarcExport, AnArchiveThatCannotBeCreatedIsAFailure) {
  const std::string scratch = makeScratchFolder();
  TestStore test(joinPath(scratch, "ZEVO.INI"), fixturePath("store_listing"));
  ASSERT_EQ(loadDocuments(&test.store), kSuccess);
  IndexCodings codings;
  RecordingListener listener;
  // The folder "none" is never made, so the archive has nowhere to be created.
  const std::string path = joinPath(joinPath(scratch, "none"), "out.warc.gz");
  WarcExportResult result = exportWarc(test.store, codings, exportTo(path, 2), &listener);
  EXPECT_EQ(result.failure, ExportFailure::Create);
  EXPECT_EQ(result.exported, 0);
  EXPECT_EQ(listener.calls, 0);
}

#ifndef _WIN32
// A disk that fills up while the archive is written, as a limit on the
// size of the files the process writes.
TEST(WarcExport, AnArchiveCutShortGoesAndTheFileItWouldReplaceStays) {
  const std::string scratch = makeScratchFolder();
  TestStore test(joinPath(scratch, "ZEVO.INI"), fixturePath("generated"));
  ASSERT_EQ(loadDocuments(&test.store), kSuccess);
  IndexCodings codings;
  const std::string path = joinPath(scratch, "out.warc.gz");
  ASSERT_TRUE(writeTestFile(path, "an older archive"));
  struct rlimit limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  struct rlimit small = limit;
  // Only the soft limit is lowered; the hard one stays, so the process may raise it again
  // afterwards.
  small.rlim_cur = 256 * 1024;
  // By default this signal ends the process when a write passes the limit; ignored, it lets the
  // write fail with an error the export can report.
  void (*signalBefore)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  RecordingListener listener;
  WarcExportResult result = exportWarc(test.store, codings, exportTo(path, 3), &listener);
  // The limit holds for the whole process, so it is lifted before the checks and later tests. The
  // signal's handling comes back after it, when no write can still hit the small limit.
  setrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, signalBefore);
  expectStoppedPartWay(result, ExportFailure::Write, listener, path);
}
#endif

namespace {

// Interrupted from the third time it is asked on: after some batches were
// written.
int interruptionQuestions = 0;
// Answers false twice, then true on the third and each later call. It takes no argument, so the
// count lives outside it.
bool interruptedAtTheThirdQuestion() { return ++interruptionQuestions >= 3; }

}  // namespace

TEST(WarcExport, AnInterruptedExportLeavesNoPartAndTheOlderArchiveStays) {
  const std::string scratch = makeScratchFolder();
  TestStore test(joinPath(scratch, "ZEVO.INI"), fixturePath("generated"));
  ASSERT_EQ(loadDocuments(&test.store), kSuccess);
  IndexCodings codings;
  const std::string path = joinPath(scratch, "out.warc.gz");
  ASSERT_TRUE(writeTestFile(path, "an older archive"));
  // The counter outlives the test: in a repeated run it would already be at 3 or more, and the
  // export would be interrupted at its first question, before any batch was written.
  interruptionQuestions = 0;
  WarcExport request = exportTo(path, 2);
  request.interrupted = interruptedAtTheThirdQuestion;
  RecordingListener listener;
  WarcExportResult result = exportWarc(test.store, codings, request, &listener);
  expectStoppedPartWay(result, ExportFailure::Interrupted, listener, path);
}
