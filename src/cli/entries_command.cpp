// zevo-cache entries [--stale | --missing] [--hash sha256|md5] DIR: the
// index's live entries whose cache file exists, or those whose file is
// gone, or what it left stale: the pairs on the pages it has freed and the
// records left inside the pages it uses; in the order of the index file.
#include <stdio.h>
#include <string.h>

#include "cache/index_survey.h"
#include "cli/commands.h"
#include "cli/disk_names.h"
#include "cli/document_filter.h"
#include "cli/failure_reasons.h"
#include "cli/file_digest.h"
#include "cli/output_fields.h"
#include "format/string_helpers.h"

namespace {

enum class EntriesFormat { Tsv, Json };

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
  EntriesFormat format;
  bool withPath;
  bool nulPaths;
  bool headed = false;

  void heading() {
    if (headed) return;
    headed = true;
    if (format == EntriesFormat::Json || nulPaths) return;
    fputs("url\tfile\ttype\tsize\tmodified\taccessed\texpires", out);
    if (stale) fputs("\tfound", out);
    if (withPath) fputs("\tpath", out);
    if (hashed) fprintf(out, "\t%s", digestName(hash));
    fputc('\n', out);
  }

  // The checksum of a cache file, the empty text when it cannot be read
  // (or is gone).
  void digestOf(const char* fileName, char (&digest)[kDigestTextCapacity]) const {
    digest[0] = 0;
    char path[1024];
    int length = fileName ? snprintf(path, sizeof path, "%s", directory) : -1;
    if (length > 0 && static_cast<size_t>(length) < sizeof path - 1 && appendBackslash(path, sizeof path) &&
        strlen(path) + strlen(fileName) < sizeof path) {
      strcat(path, fileName);
      digestCacheFile(path, hash, digest);
    }
  }
};

// A date in JSON: its seconds, or null for none.
void writeJsonDate(FILE* out, const char* name, uint32_t seconds) {
  if (seconds) {
    fprintf(out, ",\"%s\":%u", name, seconds);
  } else {
    fprintf(out, ",\"%s\":null", name);
  }
}

// What a line says beyond the record: the name on disk and the path as
// found (null when no file has the name), where a stale record lay (null
// for a live one), and the file's checksum (null when not asked for).
struct EntryExtras {
  const char* onDisk;
  const char* path;
  const char* found;
  const char* digest;
};

void writeJsonEntry(const EntriesOutput& output, const IndexRecord& record, const char* url,
                    const EntryExtras& extras) {
  FILE* out = output.out;
  fputs("{\"url\":", out);
  writeJsonString(out, url);
  fputs(",\"file\":", out);
  if (extras.onDisk) {
    writeJsonNative(out, extras.onDisk);
  } else {
    writeJsonString(out, record.localFileName);
  }
  fputs(",\"type\":", out);
  writeJsonString(out, record.contentType);
  fprintf(out, ",\"size\":%d", record.contentLength);
  writeJsonDate(out, "modified", record.lastModified);
  writeJsonDate(out, "accessed", record.lastAccessed);
  writeJsonDate(out, "expires", record.expires);
  if (extras.found) {
    fputs(",\"found\":", out);
    writeJsonString(out, extras.found);
  }
  if (output.withPath) {
    fputs(",\"path\":", out);
    if (extras.path) {
      writeJsonNative(out, extras.path);
    } else {
      fputs("null", out);
    }
  }
  if (extras.digest) fprintf(out, ",\"%s\":\"%s\"", digestName(output.hash), extras.digest);
  fputs("}\n", out);
}

void writeTsvEntry(const EntriesOutput& output, const IndexRecord& record, const char* url,
                   const EntryExtras& extras) {
  FILE* out = output.out;
  writeTsvField(out, url, FieldKind::Url);
  fputc('\t', out);
  writeTsvField(out, extras.onDisk ? extras.onDisk : record.localFileName,
                extras.onDisk ? FieldKind::Native : FieldKind::Text);
  fputc('\t', out);
  writeTsvField(out, record.contentType);
  fprintf(out, "\t%d\t%u\t%u\t%u", record.contentLength, record.lastModified, record.lastAccessed, record.expires);
  if (extras.found) fprintf(out, "\t%s", extras.found);
  if (output.withPath) {
    fputc('\t', out);
    writeTsvField(out, extras.path ? extras.path : "", FieldKind::Native);
  }
  if (extras.digest) fprintf(out, "\t%s", extras.digest);
  fputc('\n', out);
}

// One entry in the form asked for; `listedName` is its file's name as the
// listing spells it (null when not listed), `fileName` the name its file is
// read by for the checksum.
void printRecord(EntriesOutput& output, const IndexRecord& record, const char* url, const char* found,
                 const char* listedName, const char* fileName) {
  output.heading();
  char pathBuffer[1100];
  EntryExtras extras = {listedName,
                        pathOnDisk(output.directory, listedName, pathBuffer, sizeof pathBuffer) ? pathBuffer : nullptr,
                        found, nullptr};
  if (output.nulPaths) {
    // The bytes as they are, for xargs -0.
    if (extras.path) fwrite(extras.path, 1, strlen(extras.path) + 1, output.out);
    return;
  }
  char digest[kDigestTextCapacity];
  if (output.hashed) {
    output.digestOf(fileName, digest);
    extras.digest = digest;
  }
  if (output.format == EntriesFormat::Json) {
    writeJsonEntry(output, record, url, extras);
  } else {
    writeTsvEntry(output, record, url, extras);
  }
}

// The live entries whose file is listed, or with --missing those whose file
// is not.
bool printEntry(const IndexRecord& record, char* url, PairPlace place, const char* listedName, bool, void* user) {
  EntriesOutput& output = *static_cast<EntriesOutput*>(user);
  if (output.stale || place != PairPlace::Live || (listedName != nullptr) == output.missing) return true;
  if (!output.filter->passes(record, url)) return true;
  // The file is read under the name it was found by.
  printRecord(output, record, url, nullptr, listedName, listedName);
  return true;
}

// Stale records are printed whether or not their file is still there: they
// are what is left of deleted entries, whose files the browser deleted too.
// The field `found` says where each lies.
bool printStale(const IndexRecord& record, const char* url, const StaleSpot& spot, const char* listedName,
                void* user) {
  EntriesOutput& output = *static_cast<EntriesOutput*>(user);
  if (!output.stale || !output.filter->passes(record, url)) return true;
  static const char* const kSpots[] = {"freed page", "free gap of page", "slot past the count of page"};
  char found[80];
  snprintf(found, sizeof found, "%s %u at %u", kSpots[spot.kind], spot.page, spot.offset);
  printRecord(output, record, url, found, listedName, record.localFileName);
  return true;
}

const char* const kDigests[] = {"sha256", "md5", nullptr};

int runEntries(const Arguments& arguments, FILE* out) {
  const bool stale = arguments.has("stale"), missing = arguments.has("missing");
  if (stale && missing) return usageError("entries takes --stale or --missing, not both");
  DocumentFilter filter;
  if (!filter.read(arguments)) return 2;
  const char* hash = arguments.value("hash");
  EntriesOutput output{out,
                       arguments.operand(0),
                       stale,
                       missing,
                       hash != nullptr,
                       hash && strcmp(hash, "md5") == 0 ? DigestKind::Md5 : DigestKind::Sha256,
                       &filter,
                       strcmp(arguments.value("format", "tsv"), "json") == 0 ? EntriesFormat::Json : EntriesFormat::Tsv,
                       arguments.has("path"),
                       arguments.has("null")};
  IndexFacts facts;
  MessageCode code = surveyCacheIndex(arguments.operand(0), IndexNames::WindowsOrUnix,
                                      SurveyConsumer{nullptr, printEntry, printStale}, &output, &facts);
  if (code != kSuccess) return printCacheError(code, arguments.operand(0));
  output.heading();
  return 0;
}

const char* const kEntriesFormats[] = {"tsv", "json", nullptr};
const OptionSpec kEntriesOptions[] = {{"stale", false, nullptr},       {"missing", false, nullptr},
                                      {"format", true, kEntriesFormats}, {"path", false, nullptr},
                                      {"null", false, nullptr},          {"hash", true, kDigests},
                                      ZEVO_FILTER_OPTIONS};

}  // namespace

const CliCommand kEntriesCommand = {
    "entries",
    kEntriesOptions,
    6 + kFilterOptionCount,
    1,
    1,
    "entries [--stale | --missing] [--format tsv|json] [--path] [-0] [--hash sha256|md5] " ZEVO_FILTER_SYNOPSIS
    " DIR",
    "  entries  prints the entries of the cache index whose cache file exists, one per line:\n"
    "           url, file, type, size, modified, accessed, expires (tab-separated; dates as\n"
    "           seconds since 1970-01-01 UTC, 0 for none); --stale prints the pairs left on\n"
    "           the pages the index has freed and the records left inside its live pages\n"
    "           instead, whether or not their file exists, each with where it was found;\n"
    "           --missing the live entries whose file is gone. --format json: one JSON\n"
    "           object per line (null for no date). The file is the name found on disk;\n"
    "           --path adds its path (DIR/NAME); -0 (--null) prints the paths alone, each\n"
    "           ended by a NUL, for xargs -0. --hash adds the checksum of each cache file\n"
    "           (empty when it cannot be read).\n",
    runEntries,
    "DIR"};
