#pragma once
#include <stdint.h>

// The order of a most-recently-used list: lower-case letters, most recent
// first, each naming one stored entry. At most 26 letters.
constexpr int32_t kMruMaxLetters = 26;

struct MruUpdate {
  // The new order, NUL-terminated.
  char order[kMruMaxLetters + 1];
  // The letter whose stored text must be set to the new entry, or 0 when an
  // existing entry only moved.
  char letterForText;
  // False when the entry already is the most recent: nothing is written.
  bool changed;
};

// Makes an entry the most recent one. `existingIndex` is the entry's
// position in `order`, or -1 for a new text: a new text takes the first
// letter not in use while the list holds fewer than `maximum` entries, and
// otherwise reuses the letter of the least recent entry.
MruUpdate updateMruOrder(const char* order, int32_t existingIndex, int32_t maximum);

// Position of a letter in the order, or -1.
int32_t findMruLetter(const char* order, char letter);
