// zevo-cache entries DIR: the index's entries whose cache file exists, in
// the order of the index file.
#include <stdio.h>

#include "cache/cache_index.h"
#include "cli/commands.h"
#include "cli/output_fields.h"

namespace {

bool printEntry(const IndexRecord& record, char* url, void* context) {
  FILE* out = static_cast<FILE*>(context);
  writeTsvField(out, url);
  fputc('\t', out);
  writeTsvField(out, record.localFileName);
  fputc('\t', out);
  writeTsvField(out, record.contentType);
  fprintf(out, "\t%d\t%u\t%u\t%u\n", record.contentLength, record.lastModified, record.lastAccessed, record.expires);
  return true;
}

int runEntries(const Arguments& arguments, FILE* out) {
  const char* directory = arguments.operand(0);
  // An invalid directory prints nothing on stdout, not even the heading.
  if (!isValidCacheDirectory(directory)) return printError(kNoValidCacheDirectory);
  fputs("url\tfile\ttype\tsize\tmodified\taccessed\texpires\n", out);
  MessageCode code = readCacheIndex(directory, printEntry, out);
  if (code != kSuccess) return printError(code);
  return 0;
}

}  // namespace

const CliCommand kEntriesCommand = {"entries",
                                    nullptr,
                                    0,
                                    1,
                                    1,
                                    "entries DIR",
                                    "  entries  prints the entries of the cache index whose cache file exists, "
                                    "one per line:\n"
                                    "           url, file, type, size, modified, accessed, expires "
                                    "(tab-separated; dates as\n"
                                    "           seconds since 1970-01-01 UTC)\n",
                                    runEntries};
