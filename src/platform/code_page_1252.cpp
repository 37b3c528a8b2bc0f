#include "platform/code_page_1252.h"

namespace {

// Unicode of the bytes 0x80-0x9F.
const uint16_t kHighRow[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The character of one UTF-8 sequence at `text`, and its length; 0 for a
// sequence that is not well-formed (overlong forms and surrogates
// included).
int utf8Sequence(const unsigned char* text, uint32_t* character) {
  unsigned char lead = text[0];
  int length;
  uint32_t value;
  uint32_t least;
  if (lead < 0x80) {
    *character = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  for (int i = 1; i < length; ++i) {
    if ((text[i] & 0xC0) != 0x80) return 0;
    value = (value << 6) | (text[i] & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *character = value;
  return length;
}

}  // namespace

uint32_t unicodeOf1252(unsigned char byte) { return byte >= 0x80 && byte < 0xA0 ? kHighRow[byte - 0x80] : byte; }

int32_t byteOf1252(uint32_t character) {
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return static_cast<int32_t>(character);
  for (int i = 0; i < 32; ++i) {
    if (kHighRow[i] == character) return 0x80 + i;
  }
  return -1;
}

int32_t utf8To1252(const char* text, char* out, int32_t capacity) {
  const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
  int32_t length = 0;
  int32_t result = 0;
  while (*in) {
    uint32_t character;
    int size = utf8Sequence(in, &character);
    if (size == 0) return kNotUtf8;
    int32_t byte = byteOf1252(character);
    // A later sequence that is not UTF-8 says more than this character.
    if (byte < 0) result = kNotIn1252;
    if (length + 1 < capacity) out[length] = static_cast<char>(byte);
    ++length;
    in += size;
  }
  if (capacity > 0) out[length < capacity ? length : capacity - 1] = 0;
  return result < 0 ? result : length;
}

int32_t utf8Of1252(const char* text, char* out, int32_t capacity) {
  int32_t length = 0;
  for (const unsigned char* in = reinterpret_cast<const unsigned char*>(text); *in; ++in) {
    uint32_t character = unicodeOf1252(*in);
    unsigned char bytes[3];
    int size = 1;
    if (character < 0x80) {
      bytes[0] = static_cast<unsigned char>(character);
    } else if (character < 0x800) {
      bytes[0] = static_cast<unsigned char>(0xC0 | (character >> 6));
      bytes[1] = static_cast<unsigned char>(0x80 | (character & 0x3F));
      size = 2;
    } else {
      bytes[0] = static_cast<unsigned char>(0xE0 | (character >> 12));
      bytes[1] = static_cast<unsigned char>(0x80 | ((character >> 6) & 0x3F));
      bytes[2] = static_cast<unsigned char>(0x80 | (character & 0x3F));
      size = 3;
    }
    for (int i = 0; i < size; ++i, ++length) {
      if (length + 1 < capacity) out[length] = static_cast<char>(bytes[i]);
    }
  }
  if (capacity > 0) out[length < capacity ? length : capacity - 1] = 0;
  return length;
}

int32_t utf8CharacterAt(const char* text, uint32_t* character) {
  return utf8Sequence(reinterpret_cast<const unsigned char*>(text), character);
}
