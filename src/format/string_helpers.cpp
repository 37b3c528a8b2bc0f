/*
 * Gives optional C strings one set of rules for comparing, copying, replacing and reversing, so
 * that null is handled here. Copies come from a non-throwing new[], so running out of memory shows
 * as null or false, and they must be released with delete[], as releaseText does. Case-blind
 * comparison and string-table lookups go through the platform layer.
 */
#include "format/string_helpers.h"

#include <new>
#include <string.h>

#include "platform/platform.h"

int compareNoCase(const char* a, const char* b) {
  if (!a) return b ? -1 : 0;
  if (!b) return 1;
  return platform::compareTextNoCase(a, b);
}

int32_t copyBounded(char* destination, const char* source, int32_t capacity) {
  if (capacity <= 0 || !destination) return 0;
  if (!source) source = "";
  int32_t length = 0;
  while (length < capacity - 1 && source[length]) {
    destination[length] = source[length];
    ++length;
  }
  destination[length] = 0;
  return length;
}

namespace {
char* duplicate(const char* text, size_t length) {
  char* copy = new (std::nothrow) char[length + 1];
  if (!copy) return nullptr;
  memcpy(copy, text, length);
  copy[length] = 0;
  return copy;
}
}  // namespace

char* duplicateOrEmpty(const char* text) {
  if (!text) text = "";
  return duplicate(text, strlen(text));
}

char* duplicateNonEmpty(const char* text) {
  if (!text || !*text) return nullptr;
  return duplicate(text, strlen(text));
}

char* loadStringCopy(uint32_t id) {
  char buffer[260];
  // A missing entry has length 0 and yields an empty copy; null means that memory ran out.
  int32_t length = platform::loadString(id, buffer, sizeof buffer);
  return duplicate(buffer, static_cast<size_t>(length));
}

void releaseText(char* text) { delete[] text; }

bool replaceText(char** owned, const char* text) {
  // Copying before the delete keeps the old text on failure and lets `text` point into *owned.
  char* copy = duplicateOrEmpty(text);
  if (!copy) return false;
  delete[] *owned;
  *owned = copy;
  return true;
}

void replaceByte(char* text, char from, char to) {
  // With a zero `from`, strchr would find the terminator and the loop would run on past the text.
  if (!text || !from) return;
  // strchr finds the bytes to replace faster than a loop walks to them.
  for (text = strchr(text, from); text; text = strchr(text + 1, from)) *text = to;
}

bool appendBackslash(char* path, int32_t capacity) {
  if (!path) return false;
  size_t length = strlen(path);
  if (length == 0 || path[length - 1] == '\\') return true;
  // Backslash and NUL need length + 2 bytes: "ab" fits a capacity of 4, "abc" does not.
  if (static_cast<int32_t>(length) + 1 >= capacity) return false;
  path[length] = '\\';
  path[length + 1] = 0;
  return true;
}

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

void reverseHostName(char* destination, const char* host, int32_t capacity) {
  if (capacity <= 0 || !destination) return;
  destination[0] = 0;
  if (!host) return;
  const char* lastDot = strrchr(host, '.');
  if (isDigit(host[0]) && lastDot && isDigit(lastDot[1])) {
    copyBounded(destination, host, capacity);
    return;
  }
  // Labels from the last to the first, each followed by a dot while there is
  // room; the last byte written is then dropped (the final dot, or the last
  // byte of a label cut by the capacity).
  int32_t written = 0;
  const char* end = host + strlen(host);
  while (end >= host) {
    const char* start = end;
    while (start > host && start[-1] != '.') --start;
    for (const char* c = start; c < end && written < capacity - 1; ++c) destination[written++] = *c;
    if (written < capacity - 1) destination[written++] = '.';
    // Leaves before `end` could step in front of the host; an empty host also ends here, after one
    // dot that is then dropped.
    if (start == host) break;
    end = start - 1;
  }
  if (written > 0) --written;
  destination[written] = 0;
}
