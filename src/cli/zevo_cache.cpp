// zevo-cache: the core's command line, to read a cache from a script.
#include <stdio.h>
#include <string.h>

#include "cache/cache_index.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

namespace {

void printUsage(FILE* to) {
  fputs(
      "usage: zevo-cache entries DIR\n"
      "  entries  prints the entries of the cache index whose cache file exists, one per line:\n"
      "           url, file, type, size, modified, accessed, expires (tab-separated; dates as\n"
      "           seconds since 1970-01-01 UTC)\n",
      to);
}

// Tabs and line breaks inside a field would break the line format.
void printField(const char* text) {
  for (const char* c = text; *c; ++c) putchar(*c == '\t' || *c == '\r' || *c == '\n' ? ' ' : *c);
}

bool printEntry(const IndexRecord& record, char* url, void*) {
  printField(url);
  putchar('\t');
  printField(record.localFileName);
  putchar('\t');
  printField(record.contentType);
  printf("\t%d\t%u\t%u\t%u\n", record.contentLength, record.lastModified, record.lastAccessed, record.expires);
  return true;
}

int printError(MessageCode code) {
  char text[512];
  if (code == kOutOfMemory) {
    platform::loadString(769, text, sizeof text);
  } else {
    platform::loadString(messageStringId(code), text, sizeof text);
  }
  fprintf(stderr, "zevo-cache: %s\n", text);
  return 1;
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
  if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
    printUsage(stdout);
    return 0;
  }
  printUsage(stderr);
  return 2;
}
