/*
 * Walks a NUL-terminated HTML text in place and picks out the attribute values that are links,
 * copying nothing. A caller sets up a ScanState with initScanState, calls nextSegment until it
 * answers false, and within a segment that has a tag calls nextAttribute until that answers false.
 * The state carries the position between calls as pointers into the text, so the text must stay
 * put and unchanged. Tag and attribute names become table indices through one shared lookup, and a
 * table of tag and attribute pairs decides which values count.
 */
#include "extract/html_scanner.h"

#include <stddef.h>
#include <string.h>

#include "extract/html_scanner_text.h"

namespace {

// A name's position is its html_tag value, so the order here must follow those constants. Names
// are in lower case because the lookup folds only the text's letters.
constexpr const char* kTags[html_tag::kCount] = {"a",     "applet", "area", "base", "bgsound", "body",   "embed",
                                                 "form",  "frame",  "link", "img",  "input",   "script", "sound",
                                                 "table", "td",     "th",   "!--",  "comment"};

constexpr const char* kAttributes[html_attribute::kCount] = {"action", "background", "code",   "codebase", "href",
                                                             "lowsrc", "src",        "usemap", "vrml"};

struct LinkRow {
  int32_t tag;
  int32_t attribute;
  uint32_t roles;
};

using namespace link_role;
// A pair without a row is no link to the scanner. Each row needs a nonzero role, since linkRoles
// answers 0 for "not found".
const LinkRow kLinks[] = {
    {html_tag::kA, html_attribute::kHref, kTextLink},
    {html_tag::kApplet, html_attribute::kCode, kMediaLink | kDropAttributeIfUnsaved},
    {html_tag::kApplet, html_attribute::kCodebase, kTextLink | kSetsCodeBase},
    {html_tag::kArea, html_attribute::kHref, kTextLink},
    {html_tag::kBase, html_attribute::kHref, kTextLink | kSetsBase},
    {html_tag::kBgsound, html_attribute::kSrc, kMediaLink | kDropTagIfUnsaved},
    {html_tag::kBody, html_attribute::kBackground, kMediaLink | kDropAttributeIfUnsaved},
    {html_tag::kEmbed, html_attribute::kSrc, kMediaLink | kDropTagIfUnsaved},
    {html_tag::kForm, html_attribute::kAction, kTextLink},
    {html_tag::kFrame, html_attribute::kSrc, kTextLink},
    {html_tag::kLink, html_attribute::kHref, kTextLink},
    {html_tag::kImg, html_attribute::kSrc, kMediaLink},
    {html_tag::kImg, html_attribute::kLowsrc, kMediaLink | kDropAttributeIfUnsaved},
    {html_tag::kImg, html_attribute::kUsemap, kTextLink | kDropAttributeIfUnsaved},
    {html_tag::kImg, html_attribute::kVrml, kMediaLink | kDropAttributeIfUnsaved},
    {html_tag::kInput, html_attribute::kSrc, kMediaLink},
    {html_tag::kScript, html_attribute::kSrc, kTextLink | kDropAttributeIfUnsaved},
    {html_tag::kSound, html_attribute::kSrc, kMediaLink | kDropTagIfUnsaved},
    {html_tag::kTable, html_attribute::kBackground, kMediaLink | kDropAttributeIfUnsaved},
    {html_tag::kTd, html_attribute::kBackground, kMediaLink | kDropAttributeIfUnsaved},
    {html_tag::kTh, html_attribute::kBackground, kMediaLink | kDropAttributeIfUnsaved},
};
static_assert(sizeof kLinks / sizeof kLinks[0] == 21, "the link table has 21 rows");

// Folds A to Z only, independent of locale; bytes above 127 stay as they are.
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// For every byte, the rows whose name begins with it in either case, as bits:
// most bytes after a "<" begin no known name, and the lookup ends at once.
struct FirstByteRows {
  uint32_t rows[256];
};

// Evaluated at compile time. The bytes 't' and 'T', for example, both get bits 14, 15 and 16 of
// the tag table: "table", "td" and "th".
template <int32_t count>
constexpr FirstByteRows firstByteRows(const char* const (&names)[count]) {
  FirstByteRows table{};
  for (int32_t index = 0; index < count; ++index) {
    unsigned char first = static_cast<unsigned char>(names[index][0]);
    table.rows[first] |= 1u << index;
    // The upper-case twin lies 32 below; "!--" begins with no letter and has just the one entry.
    if (first >= 'a' && first <= 'z') table.rows[first - 32] |= 1u << index;
  }
  return table;
}

constexpr FirstByteRows kTagRows = firstByteRows(kTags);
constexpr FirstByteRows kAttributeRows = firstByteRows(kAttributes);
static_assert(html_tag::kCount <= 32 && html_attribute::kCount <= 32, "the rows fit a 32-bit set");

// Index of the table name that starts at `text`, or -1 with a length of 0. For "TH>" the rows 14
// to 16 are tried: "table" and "td" fail at the second byte, "th" fits, giving row 16 and length
// 2.
int32_t findName(const char* text, const char* const* names, const FirstByteRows& index, int32_t* nameLength) {
  // Rows in table order: the lowest bit first.
  for (uint32_t rows = index.rows[static_cast<unsigned char>(*text)]; rows; rows &= rows - 1) {
    int32_t row = __builtin_ctz(rows);
    const char* name = names[row];
    // The index has already matched the first byte.
    int32_t length = 1;
    // The text's NUL mismatches every name byte, so the loop never reads past it.
    while (name[length] && asciiLower(text[length]) == name[length]) ++length;
    // A letter behind the match means a longer word: "codebase" is not taken for "code", and the
    // loop goes on to its own row. Names that are prefixes of others can therefore stand in either
    // order.
    if (name[length] == 0 && !isHtmlLetter(text[length])) {
      *nameLength = length;
      return row;
    }
  }
  *nameLength = 0;
  return -1;
}

// Past the first `needle` at or after `from`, or null.
const char* pastExact(const char* from, const char* needle) {
  const char* found = strstr(from, needle);
  return found ? found + strlen(needle) : nullptr;
}

const char* pastNoCase(const char* from, const char* needle) {
  const char* found = findNoCase(from, needle);
  return found ? found + strlen(needle) : nullptr;
}

const char* pastByte(const char* from, char byte) {
  const char* found = strchr(from, byte);
  return found ? found + 1 : nullptr;
}

}  // namespace

const char* tagName(int32_t index) { return index >= 0 && index < html_tag::kCount ? kTags[index] : nullptr; }

const char* attributeName(int32_t index) {
  return index >= 0 && index < html_attribute::kCount ? kAttributes[index] : nullptr;
}

// The roles of the pair's row, or 0, which nextAttribute takes as the sign to pass over the
// attribute.
uint32_t linkRoles(int32_t tagIndex, int32_t attributeIndex) {
  for (const LinkRow& row : kLinks) {
    if (row.tag == tagIndex && row.attribute == attributeIndex) return row.roles;
  }
  return 0;
}

int32_t findTag(const char* text, int32_t* nameLength) { return findName(text, kTags, kTagRows, nameLength); }

int32_t findAttribute(const char* text, int32_t* nameLength) {
  return findName(text, kAttributes, kAttributeRows, nameLength);
}

// Zeroing leaves segmentEnd null, which tells nextSegment to begin at the start of the text.
void initScanState(ScanState* state, const char* text) {
  memset(state, 0, sizeof *state);
  state->text = text;
}

// Segments join without gaps, so together they give back the whole text. "Hi <b>you</b><a
// href=x>go</a>" comes as "Hi <b>you</b>", then "<a href=x>" with its tagIndex set, then "go</a>":
// closing tags and tags outside the table stay inside plain segments, as comments do.
bool nextSegment(ScanState* state) {
  state->segmentStart = state->segmentEnd ? state->segmentEnd : state->text;
  state->tagIndex = -1;
  state->attributeIndex = -1;
  state->roles = 0;
  // segmentEnd is left alone here, so further calls keep answering false.
  if (*state->segmentStart == 0) return false;

  const char* p = state->segmentStart;
  while (p && *p) {
    if (*p != '<') {
      p = strchr(p, '<');
      continue;
    }
    int32_t nameLength = 0;
    int32_t tag = findTag(p + 1, &nameLength);
    if (tag == html_tag::kCommentStart) {
      // Searched from the first dash on, so that "<!-->" closes itself.
      p = pastExact(p + 2, "-->");
    } else if (tag == html_tag::kCommentElement) {
      p = pastNoCase(p + nameLength, "</comment>");
    } else if (tag >= 0) {
      // A known tag behind other text ends the segment in front of its "<"; the next call starts
      // right there and reports the tag.
      if (p != state->segmentStart) break;
      state->tagIndex = tag;
      state->attributeStart = p + 1 + nameLength;
      state->attributeLength = 0;
      // The first ">" ends the tag even inside quotes, and nextAttribute stops its values by the
      // same rule.
      p = pastByte(p, '>');
      break;
    } else {
      // Going past the whole tag keeps a "<" within its attributes from being read as a tag.
      p = pastByte(p, '>');
    }
  }
  // A null p means that no further "<", or no end of a tag or comment, was found; the segment then
  // takes the rest of the text.
  state->segmentEnd = p ? p : state->segmentStart + strlen(state->segmentStart);
  return true;
}

// Moves to the tag's next attribute that has a value and a role, passing over the others. For
// href="a.htm" in an "a" tag, attributeLength is 12, valueLength 5 without the quotes, and roles
// is kTextLink with both quote bits. Stop at the first false: attributeStart has moved on by then,
// while attributeLength may still belong to the attribute before.
bool nextAttribute(ScanState* state) {
  if (state->tagIndex < 0) return false;
  state->attributeIndex = -1;
  state->roles = 0;
  // Right behind the previous attribute, or behind the tag name on the first call, as nextSegment
  // sets the length to 0.
  const char* p = state->attributeStart + state->attributeLength;
  while (state->attributeIndex < 0 && p < state->segmentEnd) {
    p = skipSpaces(p);
    state->attributeStart = p;
    // This also ends the tag at ">" and "/".
    if (!isHtmlLetter(*p)) return false;
    int32_t nameLength = 0;
    int32_t attribute = findAttribute(p, &nameLength);
    // Names are letters only: "accept-charset" reads as "accept".
    while (isHtmlLetter(*p)) ++p;
    p = skipSpaces(p);
    uint32_t quotes = 0;
    if (*p == '=') {
      p = skipSpaces(p + 1);
      state->valueStart = p;
      if (*p == '"') {
        quotes |= kOpenQuote;
        p = skipSpaces(p + 1);
        state->valueStart = p;
        while (*p && *p != '"' && *p != '>') ++p;
      } else {
        // Single quotes mean nothing: such a value keeps its quotes.
        while (*p && !isHtmlSpace(*p) && *p != '>') ++p;
      }
      state->valueLength = static_cast<int32_t>(p - state->valueStart);
      // An empty value, as in src="", leaves the index at -1, so the loop goes on to the next
      // attribute.
      if (state->valueLength > 0) state->attributeIndex = attribute;
      // Only a quoted value can stop at a quote. One cut short by ">" has kOpenQuote without
      // kCloseQuote, which tells the caller what surrounds the value.
      if (*p == '"') {
        ++p;
        quotes |= kCloseQuote;
      }
    }
    state->attributeLength = static_cast<int32_t>(p - state->attributeStart);
    if (state->attributeIndex >= 0) {
      uint32_t roles = linkRoles(state->tagIndex, state->attributeIndex);
      if (roles) {
        state->roles = roles | quotes;
      } else {
        // A known attribute that is no link on this tag, such as "href" on "img", must not end the
        // loop.
        state->attributeIndex = -1;
      }
    }
  }
  return state->attributeIndex >= 0;
}
