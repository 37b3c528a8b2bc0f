// Rewriting one saved page: the text between link values goes out as it
// stands, slice by slice from the page in memory; each link value becomes
// the local name of its saved target, a link to the missing page, or the
// absolute URL.
#include <string.h>

#include <new>

#include "cache/document_store.h"
#include "extract/extraction_job.h"
#include "extract/file_helpers.h"
#include "extract/html_scanner.h"
#include "extract/html_scanner_text.h"
#include "extract/saved_file.h"
#include "platform/platform.h"

namespace {

// A longer value is left as it was written and followed nowhere: each
// rewritten value then stays within a few times this size and the base's,
// so that a page's copy grows at most by a bounded amount per link,
// whatever the page holds.
constexpr int32_t kMaxLinkLength = 4096;
// A base or code base up to the longest URL an index record holds is
// taken; a longer one cannot lead to a cached document and is not.
constexpr int32_t kMaxBaseLength = 10000;

constexpr const char* kMissingMediaName = "missing";

struct PageRewrite {
  Extractor* extractor;
  const SaveItem* item;
  Domain* currentDomain;
  SavedFile* out;
  // The text scanned, and the page's own bytes at the same offsets, which
  // go out: they differ where the page holds a NUL.
  const char* scanned;
  const char* original;
  ParsedUrl base;
  ParsedUrl codeBase;
  const char* cursor;
  bool tagDropped;
  // Where leaving a sound tag out would change the tree the rest of the
  // page builds: in a page with SVG or MathML (an embed ends such content,
  // and what else does depends on the tree), and any sound tag before the
  // last frameset (an embed makes the browser ignore a frameset after it,
  // and an unknown <sound> opens the body, whose content a frameset then
  // throws away, where without it that content would stay in the head).
  bool keepsSoundTags;
  const char* lastFrameset;
};

// Where a sound tag without a saved target may be left out.
bool soundTagMayGo(const PageRewrite& page, const ScanState& state) {
  if (page.keepsSoundTags) return false;
  return !page.lastFrameset || state.segmentStart > page.lastFrameset;
}

void writeBytes(PageRewrite* page, const char* from, const char* to) {
  if (to > from) page->out->write(from, static_cast<size_t>(to - from));
}

// A stretch of the scanned text, as the page has it.
void writeRange(PageRewrite* page, const char* from, const char* to) {
  if (to > from) page->out->write(page->original + (from - page->scanned), static_cast<size_t>(to - from));
}

void writeText(PageRewrite* page, const char* text) {
  if (text) page->out->write(text, strlen(text));
}

// A value is always written between double quotes. A quote inside it (an
// unquoted value may hold one, and so may a URL of the index) would end the
// attribute and let the rest be read as markup, so it is written as a URL
// writes it; "&", "<" and ">" as references, which the browser reads back
// as the bytes they stand for. A local name is a relative URL besides:
// "%", "#" and "?" in it are escaped so that the browser asks for the file
// of that very name.
void writeEscaped(PageRewrite* page, const char* text, bool localName) {
  if (!text) return;
  const char* run = text;
  for (; *text; ++text) {
    const char* escape = nullptr;
    switch (*text) {
      case '"':
        escape = "%22";
        break;
      case '&':
        escape = "&amp;";
        break;
      case '<':
        escape = "&lt;";
        break;
      case '>':
        escape = "&gt;";
        break;
      case '%':
        escape = localName ? "%25" : nullptr;
        break;
      case '#':
        escape = localName ? "%23" : nullptr;
        break;
      case '?':
        escape = localName ? "%3F" : nullptr;
        break;
      default:
        break;
    }
    if (!escape) continue;
    writeBytes(page, run, text);
    writeText(page, escape);
    run = text + 1;
  }
  writeBytes(page, run, text);
}

void writeValueText(PageRewrite* page, const char* text) { writeEscaped(page, text, false); }
void writeLocalName(PageRewrite* page, const char* name) { writeEscaped(page, name, true); }

void writeAbsoluteUrl(PageRewrite* page, const ParsedUrl& link) {
  const char* const parts[] = {link.scheme,     link.netLocation, link.path,    link.file,
                               link.parameters, link.query,       link.fragment};
  for (const char* part : parts) writeValueText(page, part);
}

void writeNewValue(PageRewrite* page, const ParsedUrl& link, const SaveItem* target, uint32_t roles, uint32_t options) {
  if (target) {
    writeLocalName(page, target->localName());
    writeValueText(page, link.fragment);
  } else if (options & save_options::kReplaceBroken) {
    page->extractor->missingPageUsed = true;
    writeLocalName(page, (roles & link_role::kTextLink) ? page->extractor->missingName : kMissingMediaName);
    writeText(page, "#{");
    writeAbsoluteUrl(page, link);
    writeText(page, "}");
  } else {
    writeAbsoluteUrl(page, link);
  }
}

// Leaves the current tag out of the copy. A "<" just before it would meet
// what follows it and begin a tag there ("<<base href=x>b" gives "<b"), so
// an empty comment then stands between them.
void dropTag(PageRewrite* page, const ScanState& state) {
  if (state.segmentStart > state.text && state.segmentStart[-1] == '<') writeText(page, "<!---->");
  page->cursor = state.segmentEnd;
  page->tagDropped = true;
}

// Whether the attribute may be left out of its tag. An "=" that followed
// it would give a value to the attribute before it where that one has none
// (or has been left out too); another attribute of its name later in the
// tag would count instead of it.
bool canLeaveOut(const ScanState& state) {
  if (attributeRepeatsLater(state)) return false;
  const char* after = state.attributeStart + state.attributeLength;
  while (*after == ' ' || *after == '\t' || *after == '\n' || *after == '\f' || *after == '\r') ++after;
  return *after != '=';
}

// The attribute with the cursor at or before its start.
void writeAttribute(PageRewrite* page, const ScanState& state, const ParsedUrl& link, const SaveItem* target,
                    uint32_t roles, uint32_t options) {
  if ((roles & link_role::kSetsBase) || (!target && (roles & link_role::kDropTagIfUnsaved))) {
    dropTag(page, state);
    return;
  }
  const char* attributeEnd = state.attributeStart + state.attributeLength;
  writeRange(page, page->cursor, state.attributeStart);
  if ((roles & link_role::kSetsCodeBase) || (!target && (roles & link_role::kDropAttributeIfUnsaved))) {
    if (canLeaveOut(state)) {
      page->cursor = attributeEnd;
      return;
    }
    // A code base that must stay stays as written, and goes on naming the
    // original's folder.
    if (roles & link_role::kSetsCodeBase) {
      page->cursor = state.attributeStart;
      return;
    }
  }
  // The value as written goes whole, its quotes and blanks with it.
  writeRange(page, state.attributeStart, state.writtenValueStart);
  writeText(page, "\"");
  writeNewValue(page, link, target, roles, options);
  writeText(page, "\"");
  page->cursor = attributeEnd;
}

// Only the options of the attribute's class count.
uint32_t linkOptions(uint32_t options, uint32_t roles) {
  return options & ((roles & link_role::kTextLink) ? save_options::kTextClass : save_options::kMediaClass);
}

// A URL with a scheme nothing is cached for (javascript:, data:, mailto:,
// news:, about: and the like) is neither followed nor replaced: its
// attribute stays as it was written.
bool isCacheableScheme(const ParsedUrl& link) {
  return !link.scheme || (link.schemeNumber >= url_scheme::kHttp && link.schemeNumber <= url_scheme::kWais);
}

// Browsers take a base of these schemes only; "javascript:" and the like
// would otherwise turn every relative link into script.
bool isBaseScheme(const ParsedUrl& base) {
  return !base.scheme || (base.schemeNumber >= url_scheme::kHttp && base.schemeNumber <= url_scheme::kFile);
}

// The value of the state's attribute as the browser reads it, into a
// buffer with room for the value as written and a NUL: references decoded, the tabs and line ends a
// URL drops removed, blanks at either end trimmed. The length.
size_t decodedValue(const ScanState& state, char* buffer) {
  memcpy(buffer, state.valueStart, static_cast<size_t>(state.valueLength));
  buffer[state.valueLength] = 0;
  decodeAttributeValue(buffer, buffer);
  char* write = buffer;
  for (const char* read = buffer; *read; ++read) {
    if (*read != '\t' && *read != '\n' && *read != '\r') *write++ = *read;
  }
  *write = 0;
  const char* start = skipSpaces(buffer);
  while (write > start && isHtmlSpace(write[-1])) --write;
  size_t length = static_cast<size_t>(write - start);
  memmove(buffer, start, length);
  buffer[length] = 0;
  return length;
}

// Takes the decoded value as the base or code base, unless its scheme is one browsers refuse; the one before then
// stays.
bool takeBase(ParsedUrl* base, const char* value, size_t length, bool isDirectory) {
  ParsedUrl candidate;
  if (parseUrlRange(&candidate, value, length) != kSuccess) return false;
  if (!isBaseScheme(candidate)) return true;
  return parseUrlRange(base, value, length, isDirectory) == kSuccess;
}

bool handleAttribute(PageRewrite* page, const ScanState& state) {
  bool setsBase = (state.roles & link_role::kSetsBase) != 0;
  if (state.valueLength > (setsBase ? kMaxBaseLength : kMaxLinkLength)) {
    // A base is never left in the copy, taken or not.
    if (setsBase) dropTag(page, state);
    return true;
  }
  char value[kMaxBaseLength + 1];
  size_t valueLength = decodedValue(state, value);
  ParsedUrl link;
  if (parseUrlRange(&link, value, valueLength) != kSuccess) return false;
  uint32_t roles = state.roles;
  if (setsBase && !takeBase(&page->base, value, valueLength, false)) return false;
  if (!setsBase && !(roles & link_role::kSetsCodeBase) && !isCacheableScheme(link)) return true;
  if (state.tagIndex == html_tag::kApplet && state.attributeIndex == html_attribute::kCode &&
      resolveUrl(&link, page->codeBase) != kSuccess) {
    return false;
  }
  if (!(roles & (link_role::kSetsBase | link_role::kSetsCodeBase)) &&
      (resolveUrl(&link, page->base) != kSuccess || resolveUrl(&link, page->item->url()) != kSuccess)) {
    return false;
  }
  uint32_t options = linkOptions(page->extractor->options, roles);
  if (!(options & save_options::kReplaceBroken)) {
    roles &= ~(link_role::kDropTagIfUnsaved | link_role::kDropAttributeIfUnsaved);
  }
  if (!soundTagMayGo(*page, state)) roles &= ~link_role::kDropTagIfUnsaved;
  bool follows = (options & (save_options::kFollowInternal | save_options::kFollowExternal)) != 0;
  bool textTarget = (roles & link_role::kTextLink) && !(roles & (link_role::kSetsBase | link_role::kSetsCodeBase));
  const SaveItem* target = nullptr;
  if (follows && (textTarget || (roles & link_role::kMediaLink))) {
    target = findLinkTarget(page->extractor, *page->item, page->currentDomain, link, options);
  }
  writeAttribute(page, state, link, target, roles, options);
  return true;
}

// An applet's code is found under the code base of its own tag, wherever
// in the tag the codebase attribute stands; an applet without one uses
// the page's base.
bool takeCodeBase(PageRewrite* page, const ScanState& tag) {
  clearUrl(&page->codeBase);
  ScanState scan = tag;
  while (nextAttribute(&scan)) {
    if (scan.attributeIndex != html_attribute::kCodebase || scan.valueLength > kMaxBaseLength) continue;
    char value[kMaxBaseLength + 1];
    size_t length = decodedValue(scan, value);
    return takeBase(&page->codeBase, value, length, true);
  }
  return true;
}

bool usable(const PageRewrite& page) { return !page.out->failed() && !page.extractor->failed; }

void rewriteText(PageRewrite* page, const char* text) {
  ScanState state;
  initScanState(&state, text);
  page->cursor = text;
  while (usable(*page)) {
    if (!pumpMessages()) {
      page->extractor->cancelled = true;
      return;
    }
    if (!nextSegment(&state)) break;
    page->tagDropped = false;
    if (state.tagIndex == html_tag::kApplet && !takeCodeBase(page, state)) page->extractor->failed = true;
    while (usable(*page) && !page->tagDropped && nextAttribute(&state)) {
      if (!handleAttribute(page, state)) page->extractor->failed = true;
    }
    writeRange(page, page->cursor, state.segmentEnd);
    page->cursor = state.segmentEnd;
  }
}

// Stands for a NUL in the text scanned. Browsers read a NUL inside a tag,
// a value or a comment as one more character of it, and this byte is one
// for the scanner too (no letter, blank or markup byte), where the NUL
// would end the text. Scanning the stretches between NULs on their own
// would read a tag or a value cut by one as ended there, and rewrite what
// lies behind it although browsers read it as part of it.
constexpr char kNulStandIn = '\x01';

// Whether the text at `at` begins with `word` (lower case), lowered as
// findNoCase lowers.
bool beginsNoCase(const char* at, const char* word, const unsigned char* lower) {
  for (; *word; ++at, ++word) {
    if (lower[static_cast<unsigned char>(*at)] != static_cast<unsigned char>(*word)) return false;
  }
  return true;
}

// What findNoCase would find of "<svg", "<math" and the last "<frameset",
// in one pass over the tags' openings instead of one over the page for each.
void surveyPage(PageRewrite* page, const char* scanned) {
  const unsigned char* lower = platform::lowerCaseTable();
  for (const char* at = strchr(scanned, '<'); at; at = strchr(at + 1, '<')) {
    if (beginsNoCase(at + 1, "svg", lower) || beginsNoCase(at + 1, "math", lower)) {
      page->keepsSoundTags = true;
    } else if (beginsNoCase(at + 1, "frameset", lower)) {
      page->lastFrameset = at;
    }
  }
}

}  // namespace

MessageCode rewritePage(Extractor* extractor, SaveItem* item, const char* text, int32_t length, SavedFile* out) {
  const char* scanned = text;
  char* copy = nullptr;
  size_t size = static_cast<size_t>(length);
  if (memchr(text, 0, size)) {
    copy = new (std::nothrow) char[size + 1];
    if (!copy) return kOutOfMemory;
    for (size_t i = 0; i < size; ++i) copy[i] = text[i] ? text[i] : kNulStandIn;
    copy[size] = 0;
    scanned = copy;
  }
  PageRewrite page{extractor, item,    findDomain(extractor->store.cacheRoot, item->url().host),
                   out,       scanned, text,
                   {},        {},      scanned,
                   false,     false,   nullptr};
  surveyPage(&page, scanned);
  rewriteText(&page, scanned);
  delete[] copy;
  return usable(page) ? kSuccess : kFilesNotCopied;
}
