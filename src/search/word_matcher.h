#pragma once
#include <stdint.h>

#include "search/search_words.h"

// Finds the words of a search in a text as findNoCase finds a lower-case
// needle, every byte of the text lowered with the system's table, but over
// counted bytes (a NUL byte in a page does not end it). Where the processor
// compares 16 bytes at once, each word is looked for by two of its rarest
// bytes in either case, 16 places at a time, and only the places where both
// stand are compared whole; elsewhere with the shifts of Boyer-Moore-
// Horspool. Made once per search; no state changes while it matches, so one
// matcher may serve any number of texts and threads.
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
  int32_t wordLength(int32_t word) const { return words_.lengths[word]; }
  int32_t longestWord() const;

  // Whether the byte-pair scan is used (the processor has SSE2, and each
  // word has two bytes that at most two bytes of the text lower to); the
  // tests pass every path.
  void useByteScan(bool use) { byteScan_ = use && byteScanAvailable_; }

 private:
  const char* findByShifts(int32_t word, const char* text, int32_t length) const;
  const char* findByBytes(int32_t word, const char* text, int32_t length) const;

  // The two places of a word that are looked for first, and the two bytes
  // of the text that lower to the word's byte at each (the same twice
  // when only one does).
  struct Probe {
    int32_t offsets[2];
    unsigned char bytes[2][2];
    bool usable;
  };

  SearchWords words_;
  const unsigned char* lower_;
  bool byteScanAvailable_ = false;
  bool byteScan_ = false;
  Probe probes_[kMaxSearchWords];
  // Per word: how far the window may move when its last byte is this byte
  // of the text (at most 255, which is always safe).
  uint8_t shifts_[kMaxSearchWords][256];
};
