#include "search/word_matcher.h"

#include <string.h>

#include "platform/platform.h"

#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>
#define ZEVO_BYTE_SCAN 1
#else
#define ZEVO_BYTE_SCAN 0
#endif

namespace {

// How common a lowered byte is in the pages of a cache, most common first:
// prose, markup and scripts. A byte not named is taken as rare.
const char kCommonBytes[] =
    " etaoinsrhldcu\"<>=/pm.fgwy-b,:;kv0123456789'_#&()x!?jqz\t\n\r";

int32_t commonness(unsigned char byte) {
  const char* at = static_cast<const char*>(memchr(kCommonBytes, byte, sizeof kCommonBytes - 1));
  return at ? static_cast<int32_t>(sizeof kCommonBytes) - static_cast<int32_t>(at - kCommonBytes) : 0;
}

bool processorComparesSixteenBytes() {
#if ZEVO_BYTE_SCAN && defined(__x86_64__)
  return true;
#elif ZEVO_BYTE_SCAN
  return __builtin_cpu_supports("sse2");
#else
  return false;
#endif
}

// Whether the word stands at the text, every byte of the text lowered.
bool matchesAt(const unsigned char* text, const unsigned char* word, int32_t size, const unsigned char* lower) {
  for (int32_t i = 0; i < size; ++i) {
    if (lower[text[i]] != word[i]) return false;
  }
  return true;
}

#if ZEVO_BYTE_SCAN
// The first start in [0, last] where both probes' bytes stand and the word
// follows, 16 starts per step; -1 when there is none.
__attribute__((target("sse2"))) int32_t scanPairs(const unsigned char* text, int32_t last, const unsigned char* word,
                                                  int32_t size, const int32_t offsets[2],
                                                  const unsigned char bytes[2][2], const unsigned char* lower) {
  const __m128i a0 = _mm_set1_epi8(static_cast<char>(bytes[0][0]));
  const __m128i a1 = _mm_set1_epi8(static_cast<char>(bytes[0][1]));
  const __m128i b0 = _mm_set1_epi8(static_cast<char>(bytes[1][0]));
  const __m128i b1 = _mm_set1_epi8(static_cast<char>(bytes[1][1]));
  int32_t at = 0;
  // Each load ends before text + last + size, the end of the text.
  for (; at + 15 <= last; at += 16) {
    __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + offsets[0]));
    __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + offsets[1]));
    __m128i both = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(first, a0), _mm_cmpeq_epi8(first, a1)),
                                 _mm_or_si128(_mm_cmpeq_epi8(second, b0), _mm_cmpeq_epi8(second, b1)));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(both));
    while (mask) {
      int32_t start = at + __builtin_ctz(mask);
      if (matchesAt(text + start, word, size, lower)) return start;
      mask &= mask - 1;
    }
  }
  for (; at <= last; ++at) {
    unsigned char c = text[at + offsets[0]];
    if ((c == bytes[0][0] || c == bytes[0][1]) && matchesAt(text + at, word, size, lower)) return at;
  }
  return -1;
}
#endif

}  // namespace

WordMatcher::WordMatcher(const char* text) : lower_(platform::lowerCaseTable()) {
  splitSearchWords(text, &words_);
  for (int32_t w = 0; w < words_.count; ++w) {
    const unsigned char* word = reinterpret_cast<const unsigned char*>(words_.words[w]);
    int32_t length = words_.lengths[w];
    // The last position of each lowered byte in the word, its last byte
    // left out: a byte of the text that lowers to it lines up there.
    int32_t last[256];
    for (int32_t& position : last) position = -1;
    for (int32_t i = 0; i + 1 < length; ++i) last[word[i]] = i;
    for (int byte = 0; byte < 256; ++byte) {
      int32_t position = last[lower_[byte]];
      int32_t shift = position < 0 ? length : length - 1 - position;
      shifts_[w][byte] = static_cast<uint8_t>(shift > 255 ? 255 : shift);
    }

    // The probes: the two rarest places whose byte at most two bytes of
    // the text lower to. A byte that none lowers to is never found, which
    // the shifts find out as well.
    Probe& probe = probes_[w];
    probe.usable = false;
    int32_t chosen = 0;
    for (int32_t round = 0; round < 2 && round < length; ++round) {
      int32_t best = -1;
      int32_t bestCommonness = 0;
      for (int32_t i = 0; i < length; ++i) {
        if (round == 1 && i == probe.offsets[0]) continue;
        int32_t preimages = 0;
        for (int byte = 0; byte < 256; ++byte) preimages += lower_[byte] == word[i];
        if (preimages == 0 || preimages > 2) continue;
        int32_t score = commonness(word[i]);
        if (best < 0 || score < bestCommonness) {
          best = i;
          bestCommonness = score;
        }
      }
      if (best < 0) break;
      probe.offsets[round] = best;
      int32_t n = 0;
      for (int byte = 0; byte < 256 && n < 2; ++byte) {
        if (lower_[byte] == word[best]) probe.bytes[round][n++] = static_cast<unsigned char>(byte);
      }
      if (n == 1) probe.bytes[round][1] = probe.bytes[round][0];
      ++chosen;
    }
    if (length == 1 && chosen == 1) {
      probe.offsets[1] = probe.offsets[0];
      probe.bytes[1][0] = probe.bytes[0][0];
      probe.bytes[1][1] = probe.bytes[0][1];
      chosen = 2;
    }
    probe.usable = chosen == 2;
  }
  byteScanAvailable_ = ZEVO_BYTE_SCAN && processorComparesSixteenBytes();
  byteScan_ = byteScanAvailable_;
}

int32_t WordMatcher::longestWord() const {
  int32_t longest = 0;
  for (int32_t w = 0; w < words_.count; ++w) {
    if (words_.lengths[w] > longest) longest = words_.lengths[w];
  }
  return longest;
}

const char* WordMatcher::find(int32_t w, const char* text, int32_t length) const {
  const int32_t size = words_.lengths[w];
  if (size == 0) return text;
  if (size > length) return nullptr;
  if (byteScan_ && probes_[w].usable) return findByBytes(w, text, length);
  return findByShifts(w, text, length);
}

const char* WordMatcher::findByBytes(int32_t w, const char* text, int32_t length) const {
#if ZEVO_BYTE_SCAN
  const Probe& probe = probes_[w];
  const int32_t size = words_.lengths[w];
  int32_t at = scanPairs(reinterpret_cast<const unsigned char*>(text), length - size,
                         reinterpret_cast<const unsigned char*>(words_.words[w]), size, probe.offsets, probe.bytes,
                         lower_);
  return at < 0 ? nullptr : text + at;
#else
  return findByShifts(w, text, length);
#endif
}

const char* WordMatcher::findByShifts(int32_t w, const char* text, int32_t length) const {
  const unsigned char* word = reinterpret_cast<const unsigned char*>(words_.words[w]);
  const int32_t size = words_.lengths[w];
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* lower = lower_;
  const uint8_t* shift = shifts_[w];
  const unsigned char lastByte = word[size - 1];
  for (int32_t at = 0; at <= length - size;) {
    unsigned char c = bytes[at + size - 1];
    if (lower[c] == lastByte) {
      int32_t i = 0;
      while (i < size - 1 && lower[bytes[at + i]] == word[i]) ++i;
      if (i == size - 1) return text + at;
    }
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
