// zevo-cache entries [--stale] DIR: the index's live entries whose cache
// file exists, or the pairs left on the pages the index has freed, in the
// order of the index file.
#include <stdio.h>
#include <string.h>

#include "cache/index_survey.h"
#include "cli/commands.h"
#include "cli/disk_names.h"
#include "cli/failure_reasons.h"
#include "cli/output_fields.h"

namespace {

enum class EntriesFormat { Tsv, Json };

// The heading goes out with the first entry, or once the reading has
// succeeded: an invalid directory prints nothing on stdout, also one whose
// index opens but whose folder cannot be listed.
struct EntriesOutput {
  FILE* out;
  bool stale;
  EntriesFormat format;
  bool withPath;
  bool nulPaths;
  DiskNames* disk;
  bool headed = false;

  void heading() {
    if (!headed && format == EntriesFormat::Tsv && !nulPaths) {
      fputs(withPath ? "url\tfile\ttype\tsize\tmodified\taccessed\texpires\tpath\n"
                     : "url\tfile\ttype\tsize\tmodified\taccessed\texpires\n",
            out);
    }
    headed = true;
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

void writeJsonEntry(FILE* out, const IndexRecord& record, const char* url, const char* onDisk, const char* path,
                    bool withPath) {
  fputs("{\"url\":", out);
  writeJsonString(out, url);
  fputs(",\"file\":", out);
  if (onDisk) {
    writeJsonNative(out, onDisk);
  } else {
    writeJsonString(out, record.localFileName);
  }
  fputs(",\"type\":", out);
  writeJsonString(out, record.contentType);
  fprintf(out, ",\"size\":%d", record.contentLength);
  writeJsonDate(out, "modified", record.lastModified);
  writeJsonDate(out, "accessed", record.lastAccessed);
  writeJsonDate(out, "expires", record.expires);
  if (withPath) {
    fputs(",\"path\":", out);
    if (path) {
      writeJsonNative(out, path);
    } else {
      fputs("null", out);
    }
  }
  fputs("}\n", out);
}

// Stale pairs are printed whether or not their file is still there: they
// are what is left of deleted entries, whose files the browser deleted too.
bool printEntry(const IndexRecord& record, char* url, PairPlace place, bool listed, bool, void* user) {
  EntriesOutput& output = *static_cast<EntriesOutput*>(user);
  if (output.stale ? place != PairPlace::Stale : place != PairPlace::Live || !listed) return true;
  output.heading();
  FILE* out = output.out;
  output.disk->finishReading();
  const char* onDisk = output.disk->onDisk(record.localFileName);
  char pathBuffer[1100];
  const char* path = output.disk->pathOf(record.localFileName, pathBuffer, sizeof pathBuffer) ? pathBuffer : nullptr;
  if (output.nulPaths) {
    // The bytes as they are, for xargs -0.
    if (path) fwrite(path, 1, strlen(path) + 1, out);
    return true;
  }
  if (output.format == EntriesFormat::Json) {
    writeJsonEntry(out, record, url, onDisk, path, output.withPath);
    return true;
  }
  writeTsvField(out, url, FieldKind::Url);
  fputc('\t', out);
  writeTsvField(out, onDisk ? onDisk : record.localFileName, onDisk ? FieldKind::Native : FieldKind::Text);
  fputc('\t', out);
  writeTsvField(out, record.contentType);
  fprintf(out, "\t%d\t%u\t%u\t%u", record.contentLength, record.lastModified, record.lastAccessed, record.expires);
  if (output.withPath) {
    fputc('\t', out);
    writeTsvField(out, path ? path : "", FieldKind::Native);
  }
  fputc('\n', out);
  return true;
}

int runEntries(const Arguments& arguments, FILE* out) {
  DiskNames disk;
  disk.startReading(arguments.operand(0));
  EntriesOutput output{out,
                       arguments.has("stale"),
                       strcmp(arguments.value("format", "tsv"), "json") == 0 ? EntriesFormat::Json : EntriesFormat::Tsv,
                       arguments.has("path"),
                       arguments.has("null"),
                       &disk};
  IndexFacts facts;
  MessageCode code = surveyCacheIndex(arguments.operand(0), IndexNames::WindowsOrUnix,
                                      SurveyConsumer{nullptr, printEntry}, &output, &facts);
  if (code != kSuccess) return printCacheError(code, arguments.operand(0));
  output.heading();
  return 0;
}

const char* const kEntriesFormats[] = {"tsv", "json", nullptr};
const OptionSpec kEntriesOptions[] = {
    {"stale", false, nullptr}, {"format", true, kEntriesFormats}, {"path", false, nullptr}, {"null", false, nullptr}};

}  // namespace

const CliCommand kEntriesCommand = {
    "entries",
    kEntriesOptions,
    4,
    1,
    1,
    "entries [--stale] [--format tsv|json] [--path] [-0] DIR",
    "  entries  prints the entries of the cache index whose cache file exists, one per line:\n"
    "           url, file, type, size, modified, accessed, expires (tab-separated; dates as\n"
    "           seconds since 1970-01-01 UTC, 0 for none); --stale prints the pairs left on\n"
    "           the pages the index has freed instead, whether or not their file exists.\n"
    "           --format json: one JSON object per line (null for no date). The file is\n"
    "           the name found on disk; --path adds its path (DIR/NAME); -0 (--null)\n"
    "           prints the paths alone, each ended by a NUL, for xargs -0.\n",
    runEntries,
    "DIR"};
