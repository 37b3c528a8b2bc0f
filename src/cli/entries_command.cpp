// zevo-cache entries [--stale | --missing] [--hash sha256|md5] DIR: the
// index's live entries whose cache file exists, or those whose file is
// gone, or what it left stale: the pairs on the pages it has freed and the
// records left inside the pages it uses; in the order of the index file.
#include <stdio.h>
#include <string.h>

#include "cache/index_survey.h"
#include "cli/commands.h"
#include "cli/document_filter.h"
#include "cli/file_digest.h"
#include "cli/output_fields.h"
#include "format/string_helpers.h"

namespace {

// The heading goes out with the first entry, or once the reading has
// succeeded: an invalid directory prints nothing on stdout, also one whose
// index opens but whose folder cannot be listed.
struct EntriesOutput {
  FILE* out;
  const char* directory;
  bool stale;
  bool missing;
  bool hashed;
  DigestKind hash;
  const DocumentFilter* filter;
  bool headed = false;

  void heading() {
    if (headed) return;
    headed = true;
    fputs("url\tfile\ttype\tsize\tmodified\taccessed\texpires", out);
    if (stale) fputs("\tfound", out);
    if (hashed) fprintf(out, "\t%s", digestName(hash));
    fputc('\n', out);
  }

  // The checksum field of a cache file, the empty text when it cannot be
  // read (or is gone), and the line's end.
  void endLine(const char* fileName) {
    if (hashed) {
      char digest[kDigestTextCapacity] = "";
      char path[1024];
      int length = fileName ? snprintf(path, sizeof path, "%s", directory) : -1;
      if (length > 0 && static_cast<size_t>(length) < sizeof path - 1 && appendBackslash(path, sizeof path) &&
          strlen(path) + strlen(fileName) < sizeof path) {
        strcat(path, fileName);
        digestCacheFile(path, hash, digest);
      }
      fprintf(out, "\t%s", digest);
    }
    fputc('\n', out);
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

// The live entries whose file is listed, or with --missing those whose file
// is not.
bool printEntry(const IndexRecord& record, char* url, PairPlace place, const char* listedName, bool, void* user) {
  EntriesOutput& output = *static_cast<EntriesOutput*>(user);
  if (output.stale || place != PairPlace::Live || (listedName != nullptr) == output.missing) return true;
  if (!output.filter->passes(record, url)) return true;
  output.heading();
  printRecord(output.out, record, url);
  // The file is read under the name it was found by.
  output.endLine(listedName);
  return true;
}

// Stale records are printed whether or not their file is still there: they
// are what is left of deleted entries, whose files the browser deleted too.
// The last field says where each lies.
bool printStale(const IndexRecord& record, const char* url, const StaleSpot& spot, void* user) {
  EntriesOutput& output = *static_cast<EntriesOutput*>(user);
  if (!output.stale || !output.filter->passes(record, url)) return true;
  output.heading();
  printRecord(output.out, record, url);
  static const char* const kSpots[] = {"freed page", "free gap of page", "slot past the count of page"};
  fprintf(output.out, "\t%s %u at %u", kSpots[spot.kind], spot.page, spot.offset);
  output.endLine(record.localFileName);
  return true;
}

const char* const kDigests[] = {"sha256", "md5", nullptr};

int runEntries(const Arguments& arguments, FILE* out) {
  const bool stale = arguments.has("stale"), missing = arguments.has("missing");
  if (stale && missing) {
    fputs("zevo-cache: entries takes --stale or --missing, not both\n", stderr);
    return 2;
  }
  DocumentFilter filter;
  if (!filter.read(arguments)) return 2;
  const char* hash = arguments.value("hash");
  EntriesOutput output{
      out,     arguments.operand(0), stale,
      missing, hash != nullptr,      hash && strcmp(hash, "md5") == 0 ? DigestKind::Md5 : DigestKind::Sha256,
      &filter};
  IndexFacts facts;
  MessageCode code = surveyCacheIndex(arguments.operand(0), IndexNames::WindowsOrUnix,
                                      SurveyConsumer{nullptr, printEntry, printStale}, &output, &facts);
  if (code != kSuccess) return printError(code);
  output.heading();
  return 0;
}

const OptionSpec kEntriesOptions[] = {
    {"stale", false, nullptr}, {"missing", false, nullptr}, {"hash", true, kDigests}, ZEVO_FILTER_OPTIONS};

}  // namespace

const CliCommand kEntriesCommand = {"entries",
                                    kEntriesOptions,
                                    3 + kFilterOptionCount,
                                    1,
                                    1,
                                    "entries [--stale | --missing] [--hash sha256|md5] " ZEVO_FILTER_SYNOPSIS " DIR",
                                    "  entries  prints the entries of the cache index whose cache file exists, "
                                    "one per line:\n"
                                    "           url, file, type, size, modified, accessed, expires "
                                    "(tab-separated; dates as\n"
                                    "           seconds since 1970-01-01 UTC); --stale prints the pairs left on "
                                    "the pages\n"
                                    "           the index has freed and the records left inside its live pages "
                                    "instead,\n"
                                    "           whether or not their file exists, each with where it was found;\n"
                                    "           --missing the live entries whose file is gone. --hash adds the "
                                    "checksum of\n"
                                    "           each cache file (empty when it cannot be read).\n",
                                    runEntries};
