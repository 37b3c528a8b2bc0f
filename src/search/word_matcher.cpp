/*
 * Finds every word of a search in a counted text, whatever the letter case. The constructor splits
 * the words and builds one shift table per word; find slides a window over the text with it, and
 * containsAll calls find for each word until one is missing.
 */
#include "search/word_matcher.h"

#include "platform/platform.h"

WordMatcher::WordMatcher(const char* text) : lower_(platform::lowerCaseTable()) {
  splitSearchWords(text, &words_);
  for (int32_t w = 0; w < words_.count; ++w) {
    const unsigned char* word = reinterpret_cast<const unsigned char*>(words_.words[w]);
    int32_t length = words_.lengths[w];
    // The last position of each lowered byte in the word, its last byte
    // left out: a byte of the text that lowers to it lines up there.
    int32_t last[256];
    for (int32_t& position : last) position = -1;
    // Word bytes index the table unlowered, so the words must already be in lower case. In "page",
    // 'a' is last at 1 and its shift is 4 - 1 - 1 = 2; 'e' stands only at the end and shifts 4.
    for (int32_t i = 0; i + 1 < length; ++i) last[word[i]] = i;
    for (int byte = 0; byte < 256; ++byte) {
      int32_t position = last[lower_[byte]];
      int32_t shift = position < 0 ? length : length - 1 - position;
      shifts_[w][byte] = static_cast<uint8_t>(shift > 255 ? 255 : shift);
    }
  }
}

const char* WordMatcher::find(int32_t w, const char* text, int32_t length) const {
  const unsigned char* word = reinterpret_cast<const unsigned char*>(words_.words[w]);
  const int32_t size = words_.lengths[w];
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* lower = lower_;
  // Tested before word[size - 1] is read, which would lie before an empty word.
  if (size == 0) return text;
  if (size > length) return nullptr;
  const uint8_t* shift = shifts_[w];
  const unsigned char lastByte = word[size - 1];
  for (int32_t at = 0; at <= length - size;) {
    unsigned char c = bytes[at + size - 1];
    if (lower[c] == lastByte) {
      int32_t i = 0;
      while (i < size - 1 && lower[bytes[at + i]] == word[i]) ++i;
      if (i == size - 1) return text + at;
    }
    // At least 1, since the word's last byte was left out of the table; the loop therefore ends.
    at += shift[c];
  }
  return nullptr;
}

bool WordMatcher::containsAll(const char* text, int32_t length) const {
  for (int32_t w = 0; w < words_.count; ++w) {
    if (!find(w, text, length)) return false;
  }
  return true;
}
