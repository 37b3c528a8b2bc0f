#pragma once
#include <stdint.h>

// A search text and its words. The dialogs keep texts of up to 260
// characters; a search looks at the first 259 bytes of its text.
constexpr int32_t kSearchTextCapacity = 260;
constexpr int32_t kMaxSearchWords = kSearchTextCapacity / 2;

// The text a search is started with: the typed text with its white space
// folded, then lower-cased with the system's lower-casing (the same table
// that case-blind searches lower the searched text with). Cut to the
// capacity.
void lowerSearchText(const char* folded, char* out, int32_t capacity);

// The words of a text: a copy of its first 259 bytes split at spaces.
// Runs of spaces give no empty words. Each search splits into a copy of its
// own, so any thread may split at the same time.
struct SearchWords {
  char text[kSearchTextCapacity];
  const char* words[kMaxSearchWords];
  int32_t lengths[kMaxSearchWords];
  int32_t count;
};
void splitSearchWords(const char* text, SearchWords* words);
