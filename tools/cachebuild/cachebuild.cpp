// cachebuild: writes a cache directory of the browser (FAT.DB through the
// Berkeley DB 1.85 library, and the cache files) from a manifest, or a
// large generated one for benchmarks. See README.md.
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "cache_entry.h"
#include "generate.h"
#include "manifest.h"

namespace {

int usage() {
  fputs(
      "usage: cachebuild [--unix] [--big-endian] MANIFEST OUTDIR\n"
      "       cachebuild --generate COUNT --hosts HOSTS [--seed N] [--full-pages] [--version 3|4|5|mixed]\n"
      "                  [--unix] [--big-endian] [--cache-size BYTES] [--types N] OUTDIR\n",
      stderr);
  return 2;
}

bool parseCount(const char* text, unsigned long long limit, unsigned long long* value) {
  char* end = nullptr;
  unsigned long long parsed = strtoull(text, &end, 10);
  if (!*text || *end || parsed > limit) return false;
  *value = parsed;
  return true;
}

// The options of both forms that shape the index rather than its entries.
bool readLayoutOption(const char* argument, CacheOptions* options) {
  if (strcmp(argument, "--unix") == 0) {
    options->unixLayout = true;
  } else if (strcmp(argument, "--big-endian") == 0) {
    options->bigEndian = true;
  } else {
    return false;
  }
  return true;
}

// 3, 4 or 5 for every entry, or 0 for a mix of the three.
bool parseVersion(const char* text, uint32_t* version) {
  if (strcmp(text, "mixed") == 0) {
    *version = 0;
    return true;
  }
  if (strlen(text) != 1 || text[0] < '3' || text[0] > '5') return false;
  *version = static_cast<uint32_t>(text[0] - '0');
  return true;
}

int generate(int argc, char** argv) {
  unsigned long long count = 0, hosts = 0, seed = 1, types = 0;
  uint32_t version = 3;
  bool haveCount = false, haveHosts = false, fullPages = false;
  const char* out = nullptr;
  CacheOptions options;
  options.cacheSize = 64u << 20;
  for (int i = 1; i < argc; ++i) {
    bool hasNext = i + 1 < argc;
    if (strcmp(argv[i], "--generate") == 0 && hasNext) {
      haveCount = parseCount(argv[++i], 10000000, &count);
      if (!haveCount) return usage();
    } else if (strcmp(argv[i], "--hosts") == 0 && hasNext) {
      haveHosts = parseCount(argv[++i], 10000000, &hosts);
      if (!haveHosts) return usage();
    } else if (strcmp(argv[i], "--seed") == 0 && hasNext) {
      if (!parseCount(argv[++i], UINT64_MAX, &seed)) return usage();
    } else if (strcmp(argv[i], "--full-pages") == 0) {
      fullPages = true;
    } else if (strcmp(argv[i], "--cache-size") == 0 && hasNext) {
      unsigned long long bytes;
      if (!parseCount(argv[++i], UINT32_MAX, &bytes)) return usage();
      options.cacheSize = static_cast<unsigned>(bytes);
    } else if (strcmp(argv[i], "--version") == 0 && hasNext) {
      if (!parseVersion(argv[++i], &version)) return usage();
    } else if (strcmp(argv[i], "--types") == 0 && hasNext) {
      if (!parseCount(argv[++i], 10000000, &types) || types == 0) return usage();
    } else if (readLayoutOption(argv[i], &options)) {
    } else if (!out && argv[i][0] != '-') {
      out = argv[i];
    } else {
      return usage();
    }
  }
  if (!haveCount || !haveHosts || !out || hosts == 0) return usage();
  std::vector<CacheEntry> entries = generateEntries(static_cast<uint32_t>(count), static_cast<uint32_t>(hosts),
                                                    static_cast<uint64_t>(seed), fullPages);
  // Types of their own, the same for the same COUNT: as many distinct ones
  // as a damaged index may hold, or a single one to compare with.
  for (size_t i = 0; types && i < entries.size(); ++i) {
    entries[i].type = "application/x-zevo-" + std::to_string(i % types);
  }
  setRecordVersions(entries, version, static_cast<uint64_t>(seed));
  assignCacheFileNames(entries, options.unixLayout);
  return writeCache(entries, options, out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The library writes its page buffers to the file without clearing the
  // free space in them; filling fresh memory with a fixed byte keeps the
  // same manifest giving the same bytes.
  mallopt(M_PERTURB, 0xA5);
  if (argc >= 2 && strcmp(argv[1], "--generate") == 0) return generate(argc, argv);
  CacheOptions options;
  int first = 1;
  while (first < argc && readLayoutOption(argv[first], &options)) ++first;
  if (argc - first != 2 || argv[first][0] == '-') return usage();
  std::vector<CacheEntry> entries;
  if (!readManifest(argv[first], &entries, &options)) return 1;
  assignCacheFileNames(entries, options.unixLayout);
  return writeCache(entries, options, argv[first + 1]) ? 0 : 1;
}
