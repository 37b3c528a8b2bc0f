// Rewriting one saved page: the text between link values goes out as it
// stands, slice by slice from the page in memory; each link value becomes
// the local name of its saved target, a link to the missing page, or the
// absolute URL.
#include <string.h>

#include "cache/document_store.h"
#include "extract/extraction_job.h"
#include "extract/file_helpers.h"
#include "extract/html_scanner.h"
#include "extract/saved_file.h"

namespace {

// A longer value is left as it was written and followed nowhere, and a
// longer base or code base is not taken: each rewritten value then stays
// within a few times this size, so that a page's copy grows at most by a
// bounded amount per link, whatever the page holds.
constexpr int32_t kMaxLinkLength = 4096;

constexpr const char* kMissingMediaName = "missing";

struct PageRewrite {
  Extractor* extractor;
  const SaveItem* item;
  Domain* currentDomain;
  SavedFile* out;
  ParsedUrl base;
  ParsedUrl codeBase;
  const char* cursor;
  bool tagDropped;
};

void writeRange(PageRewrite* page, const char* from, const char* to) {
  if (to > from) page->out->write(from, static_cast<size_t>(to - from));
}

void writeText(PageRewrite* page, const char* text) {
  if (text) page->out->write(text, strlen(text));
}

// A value is always written between double quotes: one inside it (an
// unquoted value may hold one, and so may a URL of the index) would end
// the attribute and let the rest be read as markup.
void writeValueText(PageRewrite* page, const char* text) {
  if (!text) return;
  for (const char* quote = strchr(text, '"'); quote; quote = strchr(text, '"')) {
    page->out->write(text, static_cast<size_t>(quote - text));
    page->out->write("%22", 3);
    text = quote + 1;
  }
  writeText(page, text);
}

void writeAbsoluteUrl(PageRewrite* page, const ParsedUrl& link) {
  const char* const parts[] = {link.scheme,     link.netLocation, link.path,    link.file,
                               link.parameters, link.query,       link.fragment};
  for (const char* part : parts) writeValueText(page, part);
}

void writeNewValue(PageRewrite* page, const ParsedUrl& link, const SaveItem* target, uint32_t roles, uint32_t options) {
  if (target) {
    writeValueText(page, target->localName());
    writeValueText(page, link.fragment);
  } else if (options & save_options::kReplaceBroken) {
    page->extractor->missingPageUsed = true;
    writeValueText(page, (roles & link_role::kTextLink) ? page->extractor->missingName : kMissingMediaName);
    writeText(page, "#{");
    writeAbsoluteUrl(page, link);
    writeText(page, "}");
  } else {
    writeAbsoluteUrl(page, link);
  }
}

// The attribute with the cursor at or before its start.
void writeAttribute(PageRewrite* page, const ScanState& state, const ParsedUrl& link, const SaveItem* target,
                    uint32_t roles, uint32_t options) {
  if ((roles & link_role::kSetsBase) || (!target && (roles & link_role::kDropTagIfUnsaved))) {
    page->cursor = state.segmentEnd;
    page->tagDropped = true;
    return;
  }
  const char* attributeEnd = state.attributeStart + state.attributeLength;
  writeRange(page, page->cursor, state.attributeStart);
  if ((roles & link_role::kSetsCodeBase) || (!target && (roles & link_role::kDropAttributeIfUnsaved))) {
    page->cursor = attributeEnd;
    return;
  }
  writeRange(page, state.attributeStart, state.valueStart);
  page->cursor = state.valueStart + state.valueLength;
  if (!(roles & link_role::kOpenQuote)) writeText(page, "\"");
  writeNewValue(page, link, target, roles, options);
  if (!(roles & link_role::kCloseQuote)) writeText(page, "\"");
  writeRange(page, page->cursor, attributeEnd);
  page->cursor = attributeEnd;
}

// The options left for the link: telnet to mailto links are never
// replaced, and only the options of the attribute's class count.
uint32_t linkOptions(uint32_t options, const ParsedUrl& link, uint32_t roles) {
  if (link.schemeNumber >= url_scheme::kTelnet && link.schemeNumber <= url_scheme::kMailto) {
    options &= ~save_options::kReplaceBroken;
  }
  return options & ((roles & link_role::kTextLink) ? save_options::kTextClass : save_options::kMediaClass);
}

bool handleAttribute(PageRewrite* page, const ScanState& state) {
  if (state.valueLength > kMaxLinkLength) {
    // A base is never left in the copy, taken or not.
    if (state.roles & link_role::kSetsBase) {
      page->cursor = state.segmentEnd;
      page->tagDropped = true;
    }
    return true;
  }
  ParsedUrl link;
  if (parseUrlRange(&link, state.valueStart, static_cast<size_t>(state.valueLength)) != kSuccess) return false;
  uint32_t roles = state.roles;
  if (state.tagIndex == html_tag::kApplet && state.attributeIndex == html_attribute::kCode &&
      resolveUrl(&link, page->codeBase) != kSuccess) {
    return false;
  }
  if (state.tagIndex == html_tag::kBase &&
      parseUrlRange(&page->base, state.valueStart, static_cast<size_t>(state.valueLength)) != kSuccess) {
    return false;
  }
  if (!(roles & (link_role::kSetsBase | link_role::kSetsCodeBase)) &&
      (resolveUrl(&link, page->base) != kSuccess || resolveUrl(&link, page->item->url()) != kSuccess)) {
    return false;
  }
  uint32_t options = linkOptions(page->extractor->options, link, roles);
  if (!(options & save_options::kReplaceBroken)) {
    roles &= ~(link_role::kDropTagIfUnsaved | link_role::kDropAttributeIfUnsaved);
  }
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
    if (scan.attributeIndex != html_attribute::kCodebase || scan.valueLength > kMaxLinkLength) continue;
    return parseUrlRange(&page->codeBase, scan.valueStart, static_cast<size_t>(scan.valueLength), true) == kSuccess;
  }
  return true;
}

bool usable(const PageRewrite& page) { return !page.out->failed() && !page.extractor->failed; }

// One NUL-terminated stretch of the page.
void rewriteStretch(PageRewrite* page, const char* text) {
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

}  // namespace

MessageCode rewritePage(Extractor* extractor, SaveItem* item, const char* text, int32_t length, SavedFile* out) {
  PageRewrite page{extractor, item, findDomain(extractor->store.cacheRoot, item->url().host), out, {}, {}, text, false};
  // The scanner stops at a NUL; a page goes on behind one, and so does its
  // copy, NUL included.
  const char* end = text + length;
  for (const char* stretch = text; usable(page) && !extractor->cancelled;) {
    rewriteStretch(&page, stretch);
    const char* stretchEnd = stretch + strlen(stretch);
    if (stretchEnd >= end) break;
    out->write(stretchEnd, 1);
    stretch = stretchEnd + 1;
  }
  return usable(page) ? kSuccess : kFilesNotCopied;
}
