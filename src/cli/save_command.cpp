#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "app/settings.h"
#include "cache/document.h"
#include "cache/document_names.h"
#include "cache/document_store.h"
#include "cli/command_line_text.h"
#include "cli/commands.h"
#include "cli/document_filter.h"
#include "cli/failure_reasons.h"
#include "cli/interruption.h"
#include "cli/listing.h"
#include "cli/output_fields.h"
#include "cli/progress_line.h"
#include "extract/extractor.h"

namespace {

struct NamedOption {
  const char* name;
  uint32_t bit;
};

// The names of --options, one per SaveOptions bit of the Save As dialog.
const NamedOption kOptionNames[] = {
    {"text-internal", save_options::kTextFollowInternal},   {"text-external", save_options::kTextFollowExternal},
    {"text-broken", save_options::kTextReplaceBroken},      {"media-internal", save_options::kMediaFollowInternal},
    {"media-external", save_options::kMediaFollowExternal}, {"media-broken", save_options::kMediaReplaceBroken},
};

// A comma-separated list of option names, or "none". False for a name
// that is not one of them.
bool parseOptionList(const char* list, uint32_t* options) {
  *options = 0;
  // Only the whole list may be none; inside a longer list it matches no option and the parse
  // fails.
  if (strcmp(list, "none") == 0) return true;
  for (const char* name = list; *name;) {
    size_t length = strcspn(name, ",");
    bool known = false;
    for (const NamedOption& option : kOptionNames) {
      // The name may end at a comma instead of a NUL, so both tests are needed: without the
      // length, text-brok would match as the start of text-broken.
      if (strlen(option.name) == length && strncmp(option.name, name, length) == 0) {
        *options |= option.bit;
        known = true;
      }
    }
    if (!known) return false;
    name += length;
    // A comma at the very end is accepted, while an empty name between two commas has length 0 and
    // fails.
    if (*name == ',') ++name;
  }
  return true;
}

// A choice other than overwrite or skip, rename included, gives automatic renaming; kForAll is
// added in each case.
uint32_t duplicateAnswerOf(const char* choice) {
  uint32_t answer = duplicate_answer::kAutoRename;
  if (strcmp(choice, "overwrite") == 0) answer = duplicate_answer::kOverwrite;
  if (strcmp(choice, "skip") == 0) answer = duplicate_answer::kSkip;
  return answer | duplicate_answer::kForAll;
}

// A script cannot be asked: the answer given on the command line holds for
// every name taken by a file of the folder. A skip is asked for again at
// each name, so that every file left unsaved is named.
class ScriptHost : public ExtractionHost {
 public:
  ScriptHost(const DocumentStore& store, FILE* out, uint32_t answer) : store_(store), out_(out), answer_(answer) {}
  uint32_t askDuplicate(const char* name, uint32_t) override {
    if ((answer_ & duplicate_answer::kChoiceMask) == duplicate_answer::kSkip) {
      progress.clear();
      fputs("zevo-cache: skipped, a file of that name exists: ", stderr);
      writeProgramText(stderr, name);
      fputc('\n', stderr);
      return duplicate_answer::kSkip;
    }
    return answer_;
  }
  // Ctrl-C ends the job before the next document: the file being written
  // is finished first, so no temporary file stays behind.
  bool cancelled() override { return interrupted(); }
  void showProgress(int32_t position, int32_t total) override { progress.show(position, total); }
  void fileSaved(const char* url, const char* localName) override {
    writeTsvField(out_, url ? url : "missing", FieldKind::Url);
    fputc('\t', out_);
    writeTsvField(out_, localName);
    fputc('\n', out_);
    ++saved;
  }
  // The store was loaded without its titles (no worker runs): only a page
  // of the job named by its title has it read, from the same file, as the
  // program's preparation reads it.
  void willName(Document* document) override {
    if (document->hasFlags(item_flags::kTitlePending) && fileNameNeedsTitle(*document)) {
      prepareDocument(store_, document);
    }
  }
  int32_t saved = 0;
  ProgressLine progress;

 private:
  const DocumentStore& store_;
  FILE* out_;
  uint32_t answer_;
};

// An operand as the program's text, the form the index holds (as the list
// prints URLs in the terminal's encoding, they come back in it). False when
// it cannot be a URL or host of the cache.
constexpr int32_t kOperandCapacity = 8192;
bool operandAs1252(const char* operand, char (&text)[kOperandCapacity]) {
  return argumentAs1252(operand, text, kOperandCapacity) == ArgumentText::Converted;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The URL as the listings print it back to its bytes: their %XX of a
// control byte (see output_fields.h) is the byte again. False when there
// was none.
bool decodeControlEscapes(char* text) {
  bool decoded = false;
  char* out = text;
  for (const char* in = text; *in; ++in) {
    int high = in[0] == '%' ? hexValue(in[1]) : -1;
    int low = high >= 0 ? hexValue(in[2]) : -1;
    int byte = high * 16 + low;
    if (low >= 0 && byte > 0 && (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte < 0xA0))) {
      *out++ = static_cast<char>(byte);
      in += 2;
      decoded = true;
    } else {
      *out++ = *in;
    }
  }
  *out = 0;
  return decoded;
}

// The operand's text in the index's form: as given, or else with the
// listings' %XX of control bytes decoded, whichever names a document or a
// domain; false when neither does.
bool findOperand(const DocumentStore& store, const char* argument, char (&operand)[kOperandCapacity]) {
  if (!operandAs1252(argument, operand)) return false;
  if (findDocument(store.cacheRoot, operand) || findDomain(store.cacheRoot, operand)) return true;
  return decodeControlEscapes(operand) && findDocument(store.cacheRoot, operand);
}

bool namesSomething(const DocumentStore& store, const char* operand) {
  char text[kOperandCapacity];
  return findOperand(store, operand, text);
}

// The documents an operand names: the document of that URL, or else every
// document of the domain of that host. False when there is neither.
// Only the documents the filters let pass are added (the documents they
// link to are saved along as the options say); how many were added.
int32_t addOperand(Extractor* extractor, const DocumentStore& store, const char* argument,
                   const DocumentFilter& filter) {
  char operand[kOperandCapacity];
  if (!findOperand(store, argument, operand)) return 0;
  int32_t added = 0;
  auto add = [&](Document* document) {
    if (!filter.passes(*document)) return;
    addDocument(extractor, document);
    ++added;
  };
  if (Document* document = findDocument(store.cacheRoot, operand)) {
    add(document);
    return added;
  }
  Domain* domain = findDomain(store.cacheRoot, operand);
  for (int32_t i = 0; domain && i < domain->count(); ++i) add(domain->document(i));
  return added;
}

int runSave(const Arguments& arguments, FILE* out) {
  const char* folder = arguments.value("to");
  uint32_t options = defaultSettings().saveOptions;
  if (!folder) return usageError("--to FOLDER is missing");
  if (arguments.has("options") && !parseOptionList(arguments.value("options"), &options)) {
    return usageError(
        "--options takes a comma-separated list of text-internal, text-external, text-broken, "
        "media-internal, media-external, media-broken, or none; not %.259s",
        arguments.value("options"));
  }
  if (arguments.has("short-names")) options |= save_options::kShortFileNames;
  DocumentFilter filter;
  if (!filter.read(arguments)) return 2;

  DocumentStore* loaded = storeOfDirectory(arguments.operand(0));
  if (!loaded) return printError(kOutOfMemory);
  if (loaded->status() != 0) return printCacheError(loaded->status(), arguments.operand(0));
  // The titles name the pages whose URLs name no file, as in the program;
  // they are read for the pages saved (ScriptHost::willName), not for
  // every page of the cache.
  MessageCode code = loadStore(loaded, true);
  if (code != kSuccess) return printCacheError(code, arguments.operand(0));
  const DocumentStore& store = *loaded;
  for (int32_t i = 1; i < arguments.operandCount(); ++i) {
    if (!namesSomething(store, arguments.operand(i))) {
      fprintf(stderr, "zevo-cache: neither a document nor a domain of the cache: %s\n", arguments.operand(i));
      return 1;
    }
  }

  ScriptHost host(store, out, duplicateAnswerOf(arguments.value("on-duplicate", "rename")));
  Extractor* extractor = createExtractor(store, folder, options, &host, &code);
  if (!extractor) {
    if (code != kFilesNotCopied) return printError(code);
    char reason[300];
    targetFolderProblem(folder, reason, sizeof reason);
    return printErrorAbout(code, folder, reason);
  }
  int32_t added = 0;
  for (int32_t i = 1; i < arguments.operandCount(); ++i) {
    added += addOperand(extractor, store, arguments.operand(i), filter);
  }
  if (added == 0) {
    destroyExtractor(extractor);
    fputs("zevo-cache: no document of the operands passes the filters\n", stderr);
    return 1;
  }
  catchInterruptions();
  // The system's reason of a failed write is the last it gave.
  errno = 0;
  code = runExtraction(extractor);
  const int writeError = errno;
  destroyExtractor(extractor);
  host.progress.clear();
  fflush(out);
  if (code == kFilesNotCopied) {
    char reason[300];
    targetFolderProblem(folder, reason, sizeof reason);
    return printErrorAbout(code, folder, reason[0] || !writeError ? reason : strerror(writeError));
  }
  if (code != kSuccess) return printError(code);
  if (interrupted()) {
    fprintf(stderr, "zevo-cache: interrupted, %d file(s) saved to %s\n", static_cast<int>(host.saved), folder);
    return kInterruptedStatus;
  }
  fprintf(stderr, "zevo-cache: %d file(s) saved to %s\n", static_cast<int>(host.saved), folder);
  return 0;
}

const char* const kDuplicateChoices[] = {"overwrite", "skip", "rename", nullptr};
const OptionSpec kSaveOptions[] = {{"options", true, nullptr},
                                   {"short-names", false, nullptr},
                                   {"on-duplicate", true, kDuplicateChoices},
                                   {"to", true, nullptr},
                                   ZEVO_FILTER_OPTIONS};

}  // namespace

const CliCommand kSaveCommand = {
    "save",
    kSaveOptions,
    4 + kFilterOptionCount,
    2,
    -1,
    "save [--options LIST] [--short-names] [--on-duplicate overwrite|skip|rename] " ZEVO_FILTER_SYNOPSIS
    " --to FOLDER DIR URL...",
    "  save     saves the documents of the URLs (a host name: all of its documents) into FOLDER as\n"
    "           Save As does: pages with their links rewritten, and the documents they link to.\n"
    "           --options: the links to follow and replace, a comma-separated list of\n"
    "           text-internal, text-external, text-broken, media-internal, media-external,\n"
    "           media-broken, or none (default: all six); --short-names: 8.3 file names;\n"
    "           --on-duplicate: for names of files already in FOLDER (default: rename).\n"
    "           Prints one line per file saved: the URL (missing for the missing page), a tab\n"
    "           and its file name; on a terminal, a line of progress. Ctrl-C stops after the\n"
    "           file being written (exit 130).\n",
    runSave,
    "DIR URL..."};
