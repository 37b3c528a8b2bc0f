// zevo-cache info [--format text|json] DIR: what the cache index holds, as
// the hash sees it: its page size and byte order, the entries by record
// version, the ones whose file is missing, what was skipped, the stale
// pairs and the size of the entries whose file is there.
#include <inttypes.h>
#include <stdio.h>
#include <string.h>

#include "cache/index_survey.h"
#include "cli/commands.h"
#include "cli/failure_reasons.h"
#include "cli/output_fields.h"

namespace {

// Prints a survey of the cache index as labelled values. runInfo has the index surveyed into one
// set of facts, lays these out as a table of fields, and writeFields prints the table from top to
// bottom, as lines or as one JSON object. Both forms come from the same rows, so a row added to
// the table appears in both, at its place. Nothing is printed to the output before the survey has
// succeeded.
struct InfoField {
  const char* name;  // in JSON with underscores for the spaces
  // Decides the kind of the field: when it is set, the number is not looked at.
  const char* text;  // null for a number
  int64_t number;
};

// Only spaces are changed, so that "page size" becomes "page_size":. Nothing is escaped: a name
// must hold no quote, backslash or control character.
void writeJsonName(FILE* out, const char* name) {
  fputc('"', out);
  for (const char* c = name; *c; ++c) fputc(*c == ' ' ? '_' : *c, out);
  fputs("\":", out);
}

// In JSON the texts are escaped and the numbers stand bare; as lines, both are written as they
// are. The comma goes before each field but the first, so none trails.
void writeFields(FILE* out, const InfoField* fields, size_t count, bool json) {
  if (json) fputc('{', out);
  for (size_t i = 0; i < count; ++i) {
    const InfoField& field = fields[i];
    if (json) {
      if (i) fputc(',', out);
      writeJsonName(out, field.name);
      if (field.text) {
        writeJsonString(out, field.text);
      } else {
        fprintf(out, "%" PRId64, field.number);
      }
    } else if (field.text) {
      fprintf(out, "%s: %s\n", field.name, field.text);
    } else {
      fprintf(out, "%s: %" PRId64 "\n", field.name, field.number);
    }
  }
  if (json) fputs("}\n", out);
}

int runInfo(const Arguments& arguments, FILE* out) {
  IndexFacts facts;
  // The consumer is empty: the command needs no single entries, just the totals left in the facts.
  MessageCode code = surveyCacheIndex(arguments.operand(0), IndexNames::WindowsOrUnix, SurveyConsumer{nullptr, nullptr, nullptr},
                                      nullptr, &facts);
  if (code != kSuccess) return printCacheError(code, arguments.operand(0));
  // Index 0 is version 3, 1 is version 4 and 2 is version 5; with 2, 5 and 40 of them, "entries"
  // shows 47.
  const int64_t* versions = facts.entriesByVersion;
  const InfoField fields[] = {
      {"index", facts.indexName, 0},
      {"page size", nullptr, facts.pageSize},
      {"byte order", facts.bigEndianPages ? "big-endian" : "little-endian", 0},
      {"hash header", facts.hashHeaderSound ? "sound" : "damaged", 0},
      {"entries", nullptr, versions[0] + versions[1] + versions[2]},
      {"version 3 entries", nullptr, versions[0]},
      {"version 4 entries", nullptr, versions[1]},
      {"version 5 entries", nullptr, versions[2]},
      {"missing files", nullptr, facts.missingFiles},
      {"incomplete files", nullptr, facts.incompleteFiles},
      {"damaged records", nullptr, facts.damagedRecords},
      {"big items", nullptr, facts.bigItems},
      {"stale pairs", nullptr, facts.stalePairs},
      {"leftover records", nullptr, facts.leftoverRecords},
      {"total size", nullptr, facts.totalSize},
  };
  writeFields(out, fields, sizeof fields / sizeof fields[0], strcmp(arguments.value("format", "text"), "json") == 0);
  return 0;
}

// The list carries no count; the null marks its end.
const char* const kFormats[] = {"text", "json", nullptr};
const OptionSpec kInfoOptions[] = {{"format", true, kFormats}};

}  // namespace

// The first number is the count of kInfoOptions and must grow with that array.
const CliCommand kInfoCommand = {"info",
                                 kInfoOptions,
                                 1,
                                 1,
                                 1,
                                 "info [--format text|json] DIR",
                                 "  info     prints what the cache index holds, as 'key: value' lines or one JSON "
                                 "object:\n"
                                 "           its page size and byte order, the live entries by record version, "
                                 "those whose\n"
                                 "           file is missing or incomplete, damaged records skipped, big items "
                                 "(pairs across\n"
                                 "           pages), stale pairs, leftover records in live pages and the total "
                                 "size of the\n"
                                 "           entries whose file exists.\n",
                                 runInfo,
                                 "DIR"};
