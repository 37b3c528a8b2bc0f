#include "cli/listing.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

#include "cache/cache_loader.h"
#include "cache/document.h"
#include "cache/document_store.h"
#include "format/string_helpers.h"
#include "store_fixture.h"
#include "test_paths.h"

namespace {

// The listing's bytes as writeListing writes them.
std::string listingOf(const RootFolder& root, const ListingOptions& options) {
  FILE* file = tmpfile();
  if (!file) return "(no temporary file)";
  writeListing(file, root, options);
  fflush(file);
  std::string bytes;
  rewind(file);
  char block[1 << 16];
  size_t got;
  while ((got = fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
  fclose(file);
  return bytes;
}

}  // namespace

// A large listing's lines are made on several threads, a run of domains
// each: whatever the number of threads, the same bytes in the same order,
// also with a title too long for a thread's block (left to the writer).
TEST(Listing, LinesMadeOnThreadsAreThoseOfOneThread) {
  const std::string cache = fixturePath("store_large");
  TestStore test(joinPath(makeScratchFolder(), "ZEVO.INI"), cache);
  ASSERT_EQ(loadDocuments(&test.store), kSuccess);
  const RootFolder& root = test.store.cacheRoot;
  ASSERT_GT(root.count(), 40);
  Document* long_title = root.domain(root.count() / 2)->document(0);
  long_title->installTitle(duplicateOrEmpty(std::string(40000, 'T').c_str()));

  struct Case {
    const char* name;
    ListingFormat format;
    bool withPath;
  };
  const Case cases[] = {{"tsv", ListingFormat::Tsv, false}, {"csv with paths", ListingFormat::Csv, true}};
  for (const Case& c : cases) {
    ListingOptions options;
    options.format = c.format;
    options.withPath = c.withPath;
    options.directory = cache.c_str();
    options.threads = 1;
    const std::string alone = listingOf(root, options);
    EXPECT_NE(alone.find(std::string(40000, 'T')), std::string::npos) << c.name;
    for (int32_t threads : {2, 3, 8}) {
      options.threads = threads;
      EXPECT_TRUE(listingOf(root, options) == alone) << c.name << ", " << threads << " threads";
    }
  }
}
