// zevo-cache entries [--stale] DIR: the index's live entries whose cache
// file exists, or the pairs left on the pages the index has freed, in the
// order of the index file.
#include <stdio.h>

#include "cache/index_survey.h"
#include "cli/commands.h"
#include "cli/failure_reasons.h"
#include "cli/output_fields.h"

namespace {

// The heading goes out with the first entry, or once the reading has
// succeeded: an invalid directory prints nothing on stdout, also one whose
// index opens but whose folder cannot be listed.
struct EntriesOutput {
  FILE* out;
  bool stale;
  bool headed = false;

  void heading() {
    if (!headed) fputs("url\tfile\ttype\tsize\tmodified\taccessed\texpires\n", out);
    headed = true;
  }
};

// Stale pairs are printed whether or not their file is still there: they
// are what is left of deleted entries, whose files the browser deleted too.
bool printEntry(const IndexRecord& record, char* url, PairPlace place, bool listed, bool, void* user) {
  EntriesOutput& output = *static_cast<EntriesOutput*>(user);
  if (output.stale ? place != PairPlace::Stale : place != PairPlace::Live || !listed) return true;
  output.heading();
  FILE* out = output.out;
  writeTsvField(out, url, FieldKind::Url);
  fputc('\t', out);
  writeTsvField(out, record.localFileName);
  fputc('\t', out);
  writeTsvField(out, record.contentType);
  fprintf(out, "\t%d\t%u\t%u\t%u\n", record.contentLength, record.lastModified, record.lastAccessed, record.expires);
  return true;
}

int runEntries(const Arguments& arguments, FILE* out) {
  EntriesOutput output{out, arguments.has("stale")};
  IndexFacts facts;
  MessageCode code = surveyCacheIndex(arguments.operand(0), IndexNames::WindowsOrUnix,
                                      SurveyConsumer{nullptr, printEntry}, &output, &facts);
  if (code != kSuccess) return printCacheError(code, arguments.operand(0));
  output.heading();
  return 0;
}

const OptionSpec kEntriesOptions[] = {{"stale", false, nullptr}};

}  // namespace

const CliCommand kEntriesCommand = {"entries",
                                    kEntriesOptions,
                                    1,
                                    1,
                                    1,
                                    "entries [--stale] DIR",
                                    "  entries  prints the entries of the cache index whose cache file exists, "
                                    "one per line:\n"
                                    "           url, file, type, size, modified, accessed, expires "
                                    "(tab-separated; dates as\n"
                                    "           seconds since 1970-01-01 UTC); --stale prints the pairs left on "
                                    "the pages\n"
                                    "           the index has freed instead, whether or not their file exists.\n",
                                    runEntries,
    "DIR"};
