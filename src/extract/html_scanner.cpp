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

// The white space of the browsers' tokenizer: other control bytes belong
// to names and unquoted values.
bool isTagSpace(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// What ends a tag name, and the name in an end tag of raw text.
bool endsTagName(char c) { return c == 0 || c == '/' || c == '>' || isTagSpace(c); }

// Whether the text begins with the lower-case `name`, ASCII case-blind.
bool beginsWithName(const char* text, const char* name) {
  for (; *name; ++text, ++name) {
    if (asciiLower(*text) != *name) return false;
  }
  return true;
}

// One attribute of a tag as a browser tokenizes it; value is null when the
// attribute has no "=".
struct AttributeExtent {
  const char* name;
  const char* nameEnd;
  const char* written;  // the value as written: its opening quote, or its first byte
  const char* value;
  const char* valueEnd;
  const char* end;  // behind the closing quote or the last byte of the value
};

enum class TagStep { kAttribute, kTagEnd, kUnterminated };

// Reads from inside a tag, behind its name or an attribute: the next
// attribute, or the end of the tag (*tagEnd behind its ">"). A tag that the
// text ends inside, in a quoted value too, is unterminated.
TagStep readAttribute(const char* p, AttributeExtent* attribute, const char** tagEnd) {
  // A "/" not followed by ">" is passed over, as browsers pass it.
  while (isTagSpace(*p) || *p == '/') ++p;
  if (*p == '>') {
    *tagEnd = p + 1;
    return TagStep::kTagEnd;
  }
  if (*p == 0) return TagStep::kUnterminated;
  attribute->name = p++;  // an "=" may begin a name
  while (!endsTagName(*p) && *p != '=') ++p;
  attribute->nameEnd = p;
  attribute->written = attribute->value = attribute->valueEnd = nullptr;
  attribute->end = p;
  while (isTagSpace(*p)) ++p;
  if (*p != '=') return TagStep::kAttribute;
  ++p;
  while (isTagSpace(*p)) ++p;
  attribute->written = p;
  if (*p == '"' || *p == '\'') {
    const char* close = strchr(p + 1, *p);
    if (!close) return TagStep::kUnterminated;
    attribute->value = p + 1;
    attribute->valueEnd = close;
    attribute->end = close + 1;
    return TagStep::kAttribute;
  }
  // ">" right after the "=" leaves the value empty and ends the tag.
  attribute->value = p;
  while (*p && *p != '>' && !isTagSpace(*p)) ++p;
  if (*p == 0) return TagStep::kUnterminated;
  attribute->valueEnd = attribute->end = p;
  return TagStep::kAttribute;
}

// Past the ">" of the tag whose attributes begin at `p`, read with its
// quoted values; null when the text ends inside it.
const char* pastTag(const char* p) {
  AttributeExtent attribute;
  const char* end = nullptr;
  for (;;) {
    TagStep step = readAttribute(p, &attribute, &end);
    if (step == TagStep::kTagEnd) return end;
    if (step == TagStep::kUnterminated) return nullptr;
    p = attribute.end;
  }
}

// The end tag "</name" (name in lower case) that closes raw text, from `p`
// on; null when there is none.
const char* findEndTag(const char* p, const char* name, size_t length) {
  for (p = strchr(p, '<'); p; p = strchr(p + 1, '<')) {
    if (p[1] == '/' && beginsWithName(p + 2, name) && endsTagName(p[2 + length])) return p;
  }
  return nullptr;
}

// Elements whose content browsers read as text up to their end tag:
// nothing inside is a tag, and nothing inside may be rewritten.
const char* const kRawTextElements[] = {"iframe", "noembed",  "noframes", "noscript", "script",
                                        "style",  "textarea", "title",    "xmp"};

// Past the end tag of the raw text that begins at `p`; null when the text
// ends first (the rest of it is then the element's content).
const char* pastRawText(const char* p, const char* name, size_t length) {
  const char* endTag = findEndTag(p, name, length);
  return endTag ? pastTag(endTag + 2 + length) : nullptr;
}

// Script content has the escapes of browsers: inside "<!--" a "<script"
// begins a stretch that its own "</script" ends, so only the next one
// after that ends the element; "-->" ends the escape.
const char* pastScriptData(const char* p) {
  enum { kData, kEscaped, kDoubleEscaped } mode = kData;
  for (p = strpbrk(p, "<-"); p; p = strpbrk(p, "<-")) {
    if (*p == '-') {
      if (mode != kData && p[1] == '-' && p[2] == '>') {
        mode = kData;
        p += 3;
      } else {
        ++p;
      }
      continue;
    }
    if (mode == kData && p[1] == '!' && p[2] == '-' && p[3] == '-') {
      // Its two dashes count towards "-->": "<!-->" escapes nothing.
      mode = kEscaped;
      p += 2;
    } else if (p[1] == '/' && beginsWithName(p + 2, "script") && endsTagName(p[8])) {
      if (mode != kDoubleEscaped) return pastTag(p + 8);
      mode = kEscaped;
      p += 8;
    } else if (mode == kEscaped && beginsWithName(p + 1, "script") && endsTagName(p[7])) {
      mode = kDoubleEscaped;
      p += 7;
    } else {
      ++p;
    }
  }
  return nullptr;
}

// Past the content of an element that ends at `p` when its content is raw
// text; `p` itself otherwise. Null when the content runs to the end.
const char* pastContent(const char* p, const char* name, size_t length) {
  if (length == 9 && beginsWithName(name, "plaintext")) return nullptr;
  for (const char* raw : kRawTextElements) {
    if (strlen(raw) != length || !beginsWithName(name, raw)) continue;
    return strcmp(raw, "script") == 0 ? pastScriptData(p) : pastRawText(p, raw, length);
  }
  return p;
}

// Past the end of a comment whose "<!--" ends at `p`: "-->" or "--!>", or
// at once for "<!-->" and "<!--->". One pass from `p`, however many
// comments a page holds.
const char* pastComment(const char* p) {
  if (p[0] == '>') return p + 1;
  if (p[0] == '-' && p[1] == '>') return p + 2;
  for (const char* dashes = strstr(p, "--"); dashes; dashes = strstr(dashes + 1, "--")) {
    if (dashes[2] == '>') return dashes + 3;
    if (dashes[2] == '!' && dashes[3] == '>') return dashes + 4;
  }
  return nullptr;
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

namespace {

bool isName(const char* name, size_t length, const char* wanted) {
  return strlen(wanted) == length && beginsWithName(name, wanted);
}

bool isRawTextName(const char* name, size_t length) {
  if (isName(name, length, "plaintext")) return true;
  for (const char* raw : kRawTextElements) {
    if (isName(name, length, raw)) return true;
  }
  return false;
}

// A start tag met. Inside SVG and MathML content browsers read no raw text
// but CDATA sections, and where such content ends only their tree tells.
// So once a page has opened it, a tag that begins raw text, or a CDATA
// section, leaves the rest of the page as it stands (null): read one way
// or the other, a rewrite could move where a value ends.
const char* pastStartTag(ScanState* state, const char* name, size_t length, const char* end) {
  if (isName(name, length, "svg") || isName(name, length, "math")) {
    state->foreignSeen = true;
    return end;
  }
  if (state->foreignSeen && isRawTextName(name, length)) return nullptr;
  return pastContent(end, name, length);
}

// Where the markup that begins with the "<" at `p` ends, as browsers read
// it: a tag with its quoted values, then the raw text of its element; a
// comment; a declaration or processing
// instruction up to its ">"; a "<" that begins none of these is text. Null
// when it runs to the end. A known tag is left for the caller: *tag is
// then its index, *attributes where they begin.
const char* pastMarkup(ScanState* state, const char* p, int32_t* tag, const char** attributes) {
  *tag = -1;
  if (isHtmlLetter(p[1])) {
    const char* name = p + 1;
    const char* nameEnd = name;
    while (!endsTagName(*nameEnd)) ++nameEnd;
    int32_t nameLength = 0;
    int32_t found = findTag(name, &nameLength);
    // The comment element is no comment for browsers: its content is read.
    if (found >= 0 && found != html_tag::kCommentElement && name + nameLength == nameEnd) {
      *tag = found;
      *attributes = nameEnd;
      return p;
    }
    const char* end = pastTag(nameEnd);
    return end ? pastStartTag(state, name, static_cast<size_t>(nameEnd - name), end) : nullptr;
  }
  if (p[1] == '/') {
    if (isHtmlLetter(p[2])) {
      const char* nameEnd = p + 2;
      while (!endsTagName(*nameEnd)) ++nameEnd;
      return pastTag(nameEnd);
    }
    return pastByte(p + 2, '>');
  }
  if (p[1] == '!') {
    if (p[2] == '-' && p[3] == '-') return pastComment(p + 4);
    if (state->foreignSeen && strncmp(p + 2, "[CDATA[", 7) == 0) return nullptr;
    return pastByte(p + 2, '>');
  }
  if (p[1] == '?') return pastByte(p + 2, '>');
  return p + 1;
}

// Blanks at either end of a value are no part of a URL.
void trimValue(const char** start, const char** end) {
  while (*start < *end && isHtmlSpace(**start)) ++*start;
  while (*end > *start && isHtmlSpace((*end)[-1])) --*end;
}

}  // namespace

bool nextSegment(ScanState* state) {
  state->segmentStart = state->segmentEnd ? state->segmentEnd : state->text;
  state->tagIndex = -1;
  state->attributeIndex = -1;
  state->roles = 0;
  if (*state->segmentStart == 0) return false;

  const char* p = state->segmentStart;
  // The content of a script tag met last time is text.
  if (state->scriptFollows) p = pastScriptData(p);
  state->scriptFollows = false;
  while (p && *p) {
    if (*p != '<') {
      p = strchr(p, '<');
      continue;
    }
    int32_t tag = -1;
    const char* attributes = nullptr;
    const char* end = pastMarkup(state, p, &tag, &attributes);
    if (tag < 0) {
      p = end;
      continue;
    }
    if (tag == html_tag::kScript && state->foreignSeen) {
      p = nullptr;
      break;
    }
    if (p != state->segmentStart) break;
    const char* tagEnd = pastTag(attributes);
    // A tag the text ends inside is no tag for browsers: it stays text.
    if (!tagEnd) {
      p = nullptr;
      break;
    }
    state->tagIndex = tag;
    state->attributeStart = attributes;
    state->attributeLength = 0;
    state->attributesMet = 0;
    state->scriptFollows = tag == html_tag::kScript;
    p = tagEnd;
    break;
  }
  state->segmentEnd = p ? p : state->segmentStart + strlen(state->segmentStart);
  return true;
}

bool nextAttribute(ScanState* state) {
  if (state->tagIndex < 0) return false;
  state->attributeIndex = -1;
  state->roles = 0;
  const char* p = state->attributeStart + state->attributeLength;
  AttributeExtent attribute;
  const char* tagEnd = nullptr;
  while (readAttribute(p, &attribute, &tagEnd) == TagStep::kAttribute) {
    p = attribute.end;
    state->attributeStart = attribute.name;
    state->attributeLength = static_cast<int32_t>(attribute.end - attribute.name);
    int32_t nameLength = 0;
    int32_t index = findAttribute(attribute.name, &nameLength);
    if (index < 0 || attribute.name + nameLength != attribute.nameEnd) continue;
    // Browsers take the first of two attributes of one name and ignore the
    // other, which then stays as it is.
    uint32_t bit = 1u << index;
    bool repeated = (state->attributesMet & bit) != 0;
    state->attributesMet |= bit;
    if (repeated || !attribute.value) continue;
    uint32_t roles = linkRoles(state->tagIndex, index);
    const char* value = attribute.value;
    const char* valueEnd = attribute.valueEnd;
    trimValue(&value, &valueEnd);
    if (!roles || value == valueEnd) continue;
    state->attributeIndex = index;
    state->writtenValueStart = attribute.written;
    state->valueStart = value;
    state->valueLength = static_cast<int32_t>(valueEnd - value);
    state->roles = roles | (attribute.value != attribute.written ? kOpenQuote | kCloseQuote : 0);
    return true;
  }
  return false;
}

bool attributeRepeatsLater(const ScanState& state) {
  if (state.attributeIndex < 0) return false;
  AttributeExtent attribute;
  const char* tagEnd = nullptr;
  for (const char* p = state.attributeStart + state.attributeLength;
       readAttribute(p, &attribute, &tagEnd) == TagStep::kAttribute; p = attribute.end) {
    int32_t nameLength = 0;
    if (findAttribute(attribute.name, &nameLength) == state.attributeIndex &&
        attribute.name + nameLength == attribute.nameEnd) {
      return true;
    }
  }
  return false;
}
