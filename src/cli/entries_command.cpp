// zevo-cache entries [--stale] DIR: the index's live entries whose cache
// file exists, or the pairs left on the pages the index has freed, in the
// order of the index file.
#include <stdio.h>

#include "cache/index_survey.h"
#include "cli/commands.h"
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
    if (!headed) fputs(stale ? "url\tfile\ttype\tsize\tmodified\taccessed\texpires\tfound\n"
                             : "url\tfile\ttype\tsize\tmodified\taccessed\texpires\n",
                       out);
    headed = true;
  }
};

// The fields of a record up to its dates, without the line end.
void printRecord(FILE* out, const IndexRecord& record, const char* url) {
  writeTsvField(out, url);
  fputc('\t', out);
  writeTsvField(out, record.localFileName);
  fputc('\t', out);
  writeTsvField(out, record.contentType);
  fprintf(out, "\t%d\t%u\t%u\t%u", record.contentLength, record.lastModified, record.lastAccessed, record.expires);
}

bool printEntry(const IndexRecord& record, char* url, PairPlace place, bool listed, bool, void* user) {
  EntriesOutput& output = *static_cast<EntriesOutput*>(user);
  if (output.stale || place != PairPlace::Live || !listed) return true;
  output.heading();
  printRecord(output.out, record, url);
  fputc('\n', output.out);
  return true;
}

// Stale records are printed whether or not their file is still there: they
// are what is left of deleted entries, whose files the browser deleted too.
// The last field says where each lies.
bool printStale(const IndexRecord& record, const char* url, const StaleSpot& spot, void* user) {
  EntriesOutput& output = *static_cast<EntriesOutput*>(user);
  if (!output.stale) return true;
  output.heading();
  printRecord(output.out, record, url);
  static const char* const kSpots[] = {"freed page", "free gap of page", "slot past the count of page"};
  fprintf(output.out, "\t%s %u at %u\n", kSpots[spot.kind], spot.page, spot.offset);
  return true;
}

int runEntries(const Arguments& arguments, FILE* out) {
  EntriesOutput output{out, arguments.has("stale")};
  IndexFacts facts;
  MessageCode code = surveyCacheIndex(arguments.operand(0), IndexNames::WindowsOrUnix,
                                      SurveyConsumer{nullptr, printEntry, printStale}, &output, &facts);
  if (code != kSuccess) return printError(code);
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
                                    "           the index has freed and the records left inside its live pages "
                                    "instead,\n"
                                    "           whether or not their file exists, each with where it was found.\n",
                                    runEntries};
