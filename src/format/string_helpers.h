#pragma once
#include <stdint.h>

// Small functions on NUL-terminated 8-bit texts. Texts are often optional
// (null): these functions define how an absent text behaves, so that callers
// need no special cases. Allocated results belong to the caller and are
// released with releaseText.

// The system's comparison without regard to case; an absent text sorts
// before every present one, two absent texts are equal. -1, 0 or 1.
int compareNoCase(const char* a, const char* b);
// Copies at most capacity - 1 bytes and a NUL; an absent source gives the
// empty text; a capacity of 0 or less writes nothing. The bytes copied.
int32_t copyBounded(char* destination, const char* source, int32_t capacity);
char* duplicateOrEmpty(const char* text);
char* duplicateNonEmpty(const char* text);
// A new copy of string-table entry `id` (at most 259 bytes), or null.
char* loadStringCopy(uint32_t id);
void releaseText(char* text);
// Replaces *owned by a copy of text (absent counts as empty); when the copy
// cannot be made the old text stays and false is returned.
bool replaceText(char** owned, const char* text);
void replaceByte(char* text, char from, char to);
// Appends a backslash to a non-empty path that does not end with one; the
// buffer holds `capacity` bytes (false when there is no room).
bool appendBackslash(char* path, int32_t capacity);
// "a.b.c" becomes "c.b.a"; numeric addresses stay as they are.
void reverseHostName(char* destination, const char* host, int32_t capacity);
