// zevo-cache: the core's command line, to read a cache from a script.
#include <stdio.h>
#include <string.h>

#include "cache/cache_index.h"
#include "cli/list_command.h"
#include "cli/output_fields.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

namespace {

void printUsage(FILE* to) {
  fputs("usage: zevo-cache entries DIR\n"
        "       zevo-cache list [--index-only] [--format tsv|json] DIR\n"
        "  entries  prints the entries of the cache index whose cache file exists, one per line:\n"
        "           url, file, type, size, modified, accessed, expires (tab-separated; dates as\n"
        "           seconds since 1970-01-01 UTC)\n"
        "  list     prints the documents of the cache as the program shows them, by host and URL:\n"
        "           url, file, type, size, modified, accessed, expires, title (tab-separated\n"
        "           with a header line, or one JSON object per line; dates as UTC\n"
        "           YYYY-MM-DDTHH:MM:SSZ, empty when unknown). The titles are read from the\n"
        "           pages; --index-only keeps the titles taken from the URLs.\n",
        to);
}

bool printEntry(const IndexRecord& record, char* url, void*) {
  writeTsvField(stdout, url);
  putchar('\t');
  writeTsvField(stdout, record.localFileName);
  putchar('\t');
  writeTsvField(stdout, record.contentType);
  printf("\t%d\t%u\t%u\t%u\n", record.contentLength, record.lastModified, record.lastAccessed, record.expires);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "entries") == 0) {
    // An invalid directory prints nothing on stdout, not even the heading.
    if (!isValidCacheDirectory(argv[2])) return printError(kNoValidCacheDirectory);
    fputs("url\tfile\ttype\tsize\tmodified\taccessed\texpires\n", stdout);
    MessageCode code = readCacheIndex(argv[2], printEntry, nullptr);
    if (code != kSuccess) return printError(code);
    return 0;
  }
  if (argc >= 2 && strcmp(argv[1], "list") == 0) {
    int status = runListCommand(argc - 2, argv + 2, stdout);
    if (status == 2) printUsage(stderr);
    return status;
  }
  if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
    printUsage(stdout);
    return 0;
  }
  printUsage(stderr);
  return 2;
}
