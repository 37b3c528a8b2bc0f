#pragma once
#include <stdint.h>

// Code page 1252, the program's 8-bit character set, and Unicode.

// The Unicode character of a byte; the five bytes the code page leaves
// undefined keep their value, as the system's conversion does.
uint32_t unicodeOf1252(unsigned char byte);

// The byte of a Unicode character, or -1 when the code page has none.
int32_t byteOf1252(uint32_t character);

// Converts UTF-8 text to code page 1252, cut to the capacity (at most
// capacity - 1 bytes and a NUL). The length of the whole conversion, which
// is not below the capacity when it was cut; or kNotUtf8 when the text is
// not well-formed UTF-8, kNotIn1252 when it holds a character the code page
// cannot write (the output is then unusable).
constexpr int32_t kNotUtf8 = -1;
constexpr int32_t kNotIn1252 = -2;
int32_t utf8To1252(const char* text, char* out, int32_t capacity);

// Converts code page 1252 text to UTF-8 (the five undefined bytes as the
// characters of their value). The length of the whole conversion; the
// output holds it only when that is below the capacity.
int32_t utf8Of1252(const char* text, char* out, int32_t capacity);

// The character of the UTF-8 sequence at `text` and the sequence's length;
// 0 when it is not well-formed.
int32_t utf8CharacterAt(const char* text, uint32_t* character);
