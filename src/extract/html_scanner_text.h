#pragma once
#include <stddef.h>
#include <stdint.h>

// Text functions over NUL-terminated 8-bit texts in the ANSI code page: the
// character references of ISO 8859-1, tags, white space, case-blind search
// and page titles. The in-place functions may be given the same buffer as
// destination and source: their output never runs ahead of their input.

// Character classes of HTML, fixed whatever the locale: ASCII letters only;
// every byte from 1 to 32 is white space.
inline bool isHtmlLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool isHtmlSpace(char c) { return c >= 1 && c <= 32; }

// Decodes "&name;", "&#number;" and "&#xhex;" references. A number above
// 255 gives the code page's byte of its character (8364 the euro sign), or
// "?" where the code page has none. A numeric reference without digits, or
// whose value is 0, is copied unchanged: a NUL would end the text there.
void decodeEntities(char* destination, const char* source);
// A numeric reference's number, read digit by digit: it stops growing past
// any code point there is (kBeyondUnicode), so that no run of digits wraps.
constexpr uint32_t kBeyondUnicode = 0x110000;
uint32_t addReferenceDigit(uint32_t number, uint32_t base, int digit);
// The byte a numeric reference of that number stands for: the number
// itself up to 255 (browsers read 128-159 as the code page's characters
// too), the code page's byte of a character above, or "?" for one it
// cannot write.
unsigned char byteOfCodePoint(uint32_t number);
// The same for an attribute's value, where a name that no ";" closes and
// that a "=", letter or digit follows stays as it is, as browsers read it.
void decodeAttributeValue(char* destination, const char* source);
// The same in place over `length` bytes that may hold NUL bytes of their
// own, with a NUL behind them (which it keeps behind the result): the
// decoded length.
int32_t decodeEntitiesInPlace(char* text, int32_t length);
// Drops every stretch from "<" through the next ">"; a "<" with no ">"
// after it drops the rest.
void stripTags(char* destination, const char* source);
// Control bytes become spaces; no leading, trailing or repeated spaces.
void foldWhitespace(char* destination, const char* source);
// The first byte that is not white space (the NUL stops it).
const char* skipSpaces(const char* position);
// The first occurrence of `needle`, which must already be in lower case,
// with the text lowered by the system's lower-casing; null when there is
// none. An empty needle matches at the start.
const char* findNoCase(const char* text, const char* needle);
// The same positions inside a text the caller may write.
inline char* skipSpaces(char* position) { return const_cast<char*>(skipSpaces(static_cast<const char*>(position))); }
inline char* findNoCase(char* text, const char* needle) {
  return const_cast<char*>(findNoCase(static_cast<const char*>(text), needle));
}
// The text between <title> and </title> with its tags stripped, references
// decoded and white space folded (possibly empty); null when there is none
// or memory ran out. Released with releaseText.
char* extractTitle(const char* text);
// Where the text between <title> and </title> lies, as extractTitle finds
// it; false when there is none.
bool findTitle(const char* text, const char** start, size_t* length);
// A title made from those bytes as extractTitle makes it; null when memory
// ran out. Released with releaseText. tidyTitle does the same to such a
// text in place.
char* makeTitle(const char* start, size_t length);
void tidyTitle(char* title);
constexpr char kTitleOpen[] = "<title>";
constexpr char kTitleClose[] = "</title>";
