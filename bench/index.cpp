// The cache index reader as a whole process, for bench/index to time next
// to its peers: reads CACHE_DIR/FAT.DB with readCacheIndex (which also lists
// the folder, to skip entries whose file is missing) and prints the number
// of entries handed on; with --records, each entry's URL and local file
// name, tab-separated, for the check against db_dump185's reading of the
// same file.
//   bench_index [--records] CACHE_DIR
#include <stdio.h>
#include <string.h>

#include "cache/cache_index.h"

namespace {

struct Counted {
  long entries = 0;
  bool print = false;
};

bool takeEntry(const IndexRecord& record, char* url, void* user) {
  Counted* counted = static_cast<Counted*>(user);
  ++counted->entries;
  if (counted->print) printf("%s\t%s\n", url, record.localFileName);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Counted counted;
  int next = 1;
  if (next < argc && strcmp(argv[next], "--records") == 0) {
    counted.print = true;
    ++next;
  }
  if (next + 1 != argc) {
    fputs("usage: bench_index [--records] CACHE_DIR\n", stderr);
    return 2;
  }
  MessageCode code = readCacheIndex(argv[next], takeEntry, &counted);
  if (code != 0) {
    fprintf(stderr, "bench_index: readCacheIndex gave %d\n", code);
    return 2;
  }
  if (!counted.print) printf("%ld\n", counted.entries);
  return 0;
}
