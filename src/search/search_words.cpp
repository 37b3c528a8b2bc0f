/*
 * Lower-cases a search text and splits it into words, byte by byte and within fixed buffers.
 */
#include "search/search_words.h"

#include "format/string_helpers.h"
#include "platform/platform.h"

void lowerSearchText(const char* folded, char* out, int32_t capacity) {
  if (capacity <= 0) return;
  const unsigned char* lower = platform::lowerCaseTable();
  int32_t length = copyBounded(out, folded, capacity);
  for (int32_t i = 0; i < length; ++i) out[i] = static_cast<char>(lower[static_cast<unsigned char>(out[i])]);
}

// The words point into the struct's own text. Its 259 bytes hold at most 130 one-byte words with
// single spaces between them, which is kMaxSearchWords, so the index needs no check.
void splitSearchWords(const char* text, SearchWords* words) {
  copyBounded(words->text, text ? text : "", kSearchTextCapacity);
  words->count = 0;
  char* c = words->text;
  for (;;) {
    while (*c == ' ') *c++ = 0;
    if (!*c) break;
    char* start = c;
    while (*c && *c != ' ') ++c;
    words->words[words->count] = start;
    words->lengths[words->count] = static_cast<int32_t>(c - start);
    ++words->count;
  }
}
