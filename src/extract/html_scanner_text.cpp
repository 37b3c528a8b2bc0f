#include "extract/html_scanner_text.h"

#include <stddef.h>
#include <string.h>

#include <new>

#include "platform/code_page_1252.h"
#include "platform/platform.h"

namespace {

struct Entity {
  const char* name;
  unsigned char upper;  // when the reference begins with an upper-case letter
  unsigned char lower;
};

// Searched in this order; the first name that begins the reference wins,
// whatever follows it ("&ampx" is "&x").
const Entity kEntities[] = {
    {"quot", 34, 34},     {"amp", 38, 38},      {"lt", 60, 60},       {"gt", 62, 62},       {"nbsp", 160, 160},
    {"copy", 169, 169},   {"reg", 174, 174},    {"agrave", 192, 224}, {"aacute", 193, 225}, {"acirc", 194, 226},
    {"atilde", 195, 227}, {"auml", 196, 228},   {"aring", 197, 229},  {"aelig", 198, 230},  {"ccedil", 199, 231},
    {"egrave", 200, 232}, {"eacute", 201, 233}, {"ecirc", 202, 234},  {"euml", 203, 235},   {"igrave", 204, 236},
    {"iacute", 205, 237}, {"icirc", 206, 238},  {"iuml", 207, 239},   {"eth", 208, 240},    {"ntilde", 209, 241},
    {"ograve", 210, 242}, {"oacute", 211, 243}, {"ocirc", 212, 244},  {"otilde", 213, 245}, {"ouml", 214, 246},
    {"times", 215, 215},  {"oslash", 216, 248}, {"ugrave", 217, 249}, {"uacute", 218, 250}, {"ucirc", 219, 251},
    {"uuml", 220, 252},   {"yacute", 221, 253}, {"thorn", 222, 254},  {"szlig", 223, 223},  {"divide", 247, 247},
    {"yuml", 255, 255},
};
static_assert(sizeof kEntities / sizeof kEntities[0] == 41, "the entity table has 41 rows");

bool isDigit(char c) { return c >= '0' && c <= '9'; }
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The length of the entity name that begins the text, case-blind, or 0.
size_t matchEntity(const char* text, const Entity& entity) {
  size_t length = 0;
  while (entity.name[length] && asciiLower(text[length]) == entity.name[length]) ++length;
  return entity.name[length] == 0 ? length : 0;
}

bool isHexDigit(char c) { return isDigit(c) || (asciiLower(c) >= 'a' && asciiLower(c) <= 'f'); }
int hexValue(char c) { return isDigit(c) ? c - '0' : asciiLower(c) - 'a' + 10; }


// The reference whose "&" stands just before `next`: the byte it stands
// for and where it ends. False when it is copied as it stands (a numeric
// reference without digits, or whose value is 0: a NUL would end the text);
// the end is then behind the digits. A NUL behind the text stops every name
// and number, so the reference never reads past it. In an attribute's
// value a name not closed by ";" and followed by "=" or a letter or digit
// is no reference ("?a=1&copy=2"), as browsers read it.
bool readReference(const char* next, bool inAttribute, unsigned char* value, const char** end) {
  *value = '&';
  if (*next == '#') {
    const char* digits = ++next;
    bool hex = (*next == 'x' || *next == 'X') && isHexDigit(next[1]);
    if (hex) digits = ++next;
    uint32_t number = 0;
    for (; hex ? isHexDigit(*next) : isDigit(*next); ++next) {
      number = addReferenceDigit(number, hex ? 16 : 10, hex ? hexValue(*next) : *next - '0');
    }
    if (next == digits || number == 0) {
      *end = next;
      return false;
    }
    *value = byteOfCodePoint(number);
  } else {
    for (const Entity& entity : kEntities) {
      size_t length = matchEntity(next, entity);
      if (length == 0) continue;
      char after = next[length];
      if (inAttribute && after != ';' && (after == '=' || isDigit(after) || isHtmlLetter(after))) break;
      *value = *next >= 'A' && *next <= 'Z' ? entity.upper : entity.lower;
      next += length;
      break;
    }
  }
  if (*next == ';') ++next;
  *end = next;
  return true;
}

void decodeReferences(char* destination, const char* source, bool inAttribute) {
  while (*source) {
    if (*source != '&') {
      *destination++ = *source++;
      continue;
    }
    unsigned char value;
    const char* end;
    if (!readReference(source + 1, inAttribute, &value, &end)) {
      while (source < end) *destination++ = *source++;
      continue;
    }
    *destination++ = static_cast<char>(value);
    source = end;
  }
  *destination = 0;
}

}  // namespace

uint32_t addReferenceDigit(uint32_t number, uint32_t base, int digit) {
  number = number * base + static_cast<uint32_t>(digit);
  return number > kBeyondUnicode ? kBeyondUnicode : number;
}

unsigned char byteOfCodePoint(uint32_t number) {
  if (number <= 0xFF) return static_cast<unsigned char>(number);
  int32_t byte = byteOf1252(number);
  return byte > 0 ? static_cast<unsigned char>(byte) : '?';
}

void decodeEntities(char* destination, const char* source) { decodeReferences(destination, source, false); }

void decodeAttributeValue(char* destination, const char* source) { decodeReferences(destination, source, true); }

int32_t decodeEntitiesInPlace(char* text, int32_t length) {
  const char* source = text;
  const char* end = text + length;
  char* destination = text;
  while (source < end) {
    const char* amp = static_cast<const char*>(memchr(source, '&', static_cast<size_t>(end - source)));
    const char* run = amp ? amp : end;
    if (destination != source) memmove(destination, source, static_cast<size_t>(run - source));
    destination += run - source;
    if (!amp) break;
    unsigned char value;
    const char* after;
    if (readReference(amp + 1, false, &value, &after)) {
      *destination++ = static_cast<char>(value);
      source = after;
    } else {
      // Copied as it stands, the "&" included.
      source = amp;
      while (source < after) *destination++ = *source++;
    }
  }
  *destination = 0;
  return static_cast<int32_t>(destination - text);
}

void stripTags(char* destination, const char* source) {
  while (*source) {
    if (*source != '<') {
      *destination++ = *source++;
      continue;
    }
    const char* close = strchr(source, '>');
    if (!close) break;
    source = close + 1;
  }
  *destination = 0;
}

void foldWhitespace(char* destination, const char* source) {
  char* start = destination;
  for (; *source; ++source) {
    char c = static_cast<unsigned char>(*source) < 32 ? ' ' : *source;
    if (c == ' ' && (destination == start || destination[-1] == ' ')) continue;
    *destination++ = c;
  }
  if (destination > start && destination[-1] == ' ') --destination;
  *destination = 0;
}

const char* skipSpaces(const char* position) {
  while (isHtmlSpace(*position)) ++position;
  return position;
}

const char* findNoCase(const char* text, const char* needle) {
  if (!text || !needle) return nullptr;
  if (*needle == 0) return text;
  const unsigned char* lower = platform::lowerCaseTable();
  const unsigned char first = static_cast<unsigned char>(*needle);
  for (; *text; ++text) {
    if (lower[static_cast<unsigned char>(*text)] != first) continue;
    size_t i = 1;
    while (needle[i] && lower[static_cast<unsigned char>(text[i])] == static_cast<unsigned char>(needle[i])) ++i;
    if (needle[i] == 0) return text;
  }
  return nullptr;
}

bool findTitle(const char* text, const char** start, size_t* length) {
  const char* open = findNoCase(text, kTitleOpen);
  if (!open) return false;
  const char* inside = open + sizeof kTitleOpen - 1;
  const char* close = findNoCase(inside, kTitleClose);
  if (!close) return false;
  *start = inside;
  *length = static_cast<size_t>(close - inside);
  return true;
}

char* makeTitle(const char* start, size_t length) {
  char* title = new (std::nothrow) char[length + 1];
  if (!title) return nullptr;
  memcpy(title, start, length);
  title[length] = 0;
  tidyTitle(title);
  return title;
}

void tidyTitle(char* title) {
  stripTags(title, title);
  decodeEntities(title, title);
  foldWhitespace(title, title);
}

char* extractTitle(const char* text) {
  const char* start;
  size_t length;
  return findTitle(text, &start, &length) ? makeTitle(start, length) : nullptr;
}
