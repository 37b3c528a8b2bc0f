// Texts on Linux: code page 1252 letters fold as CompareStringA and
// CharUpperA fold them on an en-US system; the order is the byte order of the
// folded texts, which is all the core's binary searches need.
#include <string.h>

#include "platform/code_page_1252.h"
#include "platform/platform.h"
#include "platform/posix/text_posix.h"

namespace platform {

namespace {

struct FoldTables {
  unsigned char lower[256];
  unsigned char upper[256];
};

constexpr FoldTables makeFoldTables() {
  FoldTables t{};
  for (int i = 0; i < 256; ++i) t.lower[i] = t.upper[i] = static_cast<unsigned char>(i);
  auto pair = [&t](int big, int small) {
    t.lower[big] = static_cast<unsigned char>(small);
    t.upper[small] = static_cast<unsigned char>(big);
  };
  for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
  for (int c = 0xC0; c <= 0xDE; ++c) {
    if (c != 0xD7) pair(c, c + 32);
  }
  pair(0x8A, 0x9A);
  pair(0x8C, 0x9C);
  pair(0x8E, 0x9E);
  pair(0x9F, 0xFF);
  return t;
}

// Built at compile time: the comparison runs in every binary search of a
// folder listing, so it carries no initialisation check.
constexpr FoldTables kTables = makeFoldTables();

const FoldTables& tables() { return kTables; }

}  // namespace

unsigned char foldByte(char c) { return tables().lower[static_cast<unsigned char>(c)]; }

// Names and URLs compared in searches and sorts share long heads, so the
// run of identical bytes is walked four at a time, looking at a byte only
// after the one before it proved not to end either text; the fold table is
// consulted only where the bytes differ.
int foldedCompare(const char* a, const char* b) {
  const unsigned char* lower = tables().lower;
  const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
  size_t i = 0;
  for (;;) {
    unsigned char c;
    for (;; i += 4) {
      c = x[i];
      if (c != y[i]) break;
      if (!c) return 0;
      c = x[i + 1];
      if (c != y[i + 1]) {
        i += 1;
        break;
      }
      if (!c) return 0;
      c = x[i + 2];
      if (c != y[i + 2]) {
        i += 2;
        break;
      }
      if (!c) return 0;
      c = x[i + 3];
      if (c != y[i + 3]) {
        i += 3;
        break;
      }
      if (!c) return 0;
    }
    // Only NUL folds to NUL: bytes that differ but fold alike end neither
    // text.
    int difference = lower[c] - lower[y[i]];
    if (difference) return (difference > 0) - (difference < 0);
    ++i;
  }
}

int compareTextNoCase(const char* a, const char* b) { return foldedCompare(a, b); }

const unsigned char* collationFoldTable() { return tables().lower; }

// The fold table serves instead.
int32_t collationKey(const char*, char*, int32_t) { return 0; }

void upperCaseText(char* text) {
  const unsigned char* upper = tables().upper;
  for (; *text; ++text) *text = static_cast<char>(upper[static_cast<unsigned char>(*text)]);
}

namespace {
struct StringEntry {
  uint32_t id;
  const char* text;
};
#define ZEVO_STRING(id, text) {id, text},
const StringEntry kStrings[] = {
#include "res/strings.def"
};
#undef ZEVO_STRING
}  // namespace

int32_t loadString(uint32_t id, char* buffer, int32_t capacity) {
  if (capacity <= 0) return 0;
  buffer[0] = 0;
  for (const StringEntry& entry : kStrings) {
    if (entry.id != id) continue;
    size_t length = strlen(entry.text);
    if (length > static_cast<size_t>(capacity - 1)) length = static_cast<size_t>(capacity - 1);
    memcpy(buffer, entry.text, length);
    buffer[length] = 0;
    return static_cast<int32_t>(length);
  }
  return 0;
}

}  // namespace platform

namespace platform {

int32_t fileNameOfText(const char* text, char* out, int32_t capacity) { return utf8Of1252(text, out, capacity); }

int32_t textOfFileName(const char* name, char* out, int32_t capacity) {
  int32_t length = utf8To1252(name, out, capacity);
  if (length >= 0) return length;
  size_t whole = strlen(name);
  if (capacity > 0) {
    size_t kept = whole < static_cast<size_t>(capacity) ? whole : static_cast<size_t>(capacity) - 1;
    memcpy(out, name, kept);
    out[kept] = 0;
  }
  return static_cast<int32_t>(whole);
}

}  // namespace platform
