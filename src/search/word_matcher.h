#pragma once
#include <stdint.h>

#include "search/search_words.h"

// Finds the words of a search in a text as findNoCase finds a lower-case
// needle, every byte of the text lowered with the system's table, but over
// counted bytes (a NUL byte in a page does not end it) and with the shifts
// of Boyer-Moore-Horspool, so that most bytes of a page are never looked
// at. Made once per search; no state changes while it matches, so one
// matcher may serve any number of texts.
class WordMatcher {
 public:
  // The words of the text, as splitSearchWords makes them.
  explicit WordMatcher(const char* text);

  // True when every word occurs in the text; the words are tested in order
  // and the first one missing ends the test. A text is matched by a search
  // without words.
  bool containsAll(const char* text, int32_t length) const;

  // Where the word first occurs, or null.
  const char* find(int32_t word, const char* text, int32_t length) const;
  int32_t wordCount() const { return words_.count; }

 private:
  SearchWords words_;
  const unsigned char* lower_;
  // Per word: how far the window may move when its last byte is this byte
  // of the text (at most 255, which is always safe).
  uint8_t shifts_[kMaxSearchWords][256];
};
