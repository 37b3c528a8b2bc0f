#include "profile/prefs_file.h"

#include <stdio.h>
#include <string.h>

#include <new>

#include "format/string_helpers.h"

namespace {

char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Past the closing quote of the string literal that opens at `open`. A
// literal stops at the end of its line, as in JavaScript, so that one stray
// quote cannot hide the rest of the file.
const char* skipStringLiteral(const char* open, const char* end) {
  char quote = *open;
  const char* p = open + 1;
  while (p < end && *p != quote && !isLineEnd(*p)) {
    if (*p == '\\' && p + 1 < end && !isLineEnd(p[1])) ++p;
    ++p;
  }
  return p < end && *p == quote ? p + 1 : p;
}

bool literalIsName(const char* open, const char* after, const char* name) {
  if (after - open < 2 || after[-1] != '"') return false;
  size_t length = static_cast<size_t>(after - open - 2);
  if (length != strlen(name)) return false;
  for (size_t i = 0; i < length; ++i) {
    if (foldAscii(open[1 + i]) != foldAscii(name[i])) return false;
  }
  return true;
}

// The line ending the file already uses; CR LF for a text of one line.
const char* lineEndingOf(const char* text, int32_t length) {
  for (int32_t i = 0; i < length; ++i) {
    if (text[i] == '\n') return "\n";
    if (text[i] == '\r') return i + 1 < length && text[i + 1] == '\n' ? "\r\n" : "\r";
  }
  return "\r\n";
}

char* joinBytes(const char* head, int32_t headLength, const char* tail, int32_t tailLength, int32_t* newLength) {
  char* joined = new (std::nothrow) char[static_cast<size_t>(headLength) + static_cast<size_t>(tailLength) + 1];
  if (!joined) return nullptr;
  if (headLength > 0) memcpy(joined, head, static_cast<size_t>(headLength));
  if (tailLength > 0) memcpy(joined + headLength, tail, static_cast<size_t>(tailLength));
  joined[headLength + tailLength] = 0;
  *newLength = headLength + tailLength;
  return joined;
}

}  // namespace

const char* findPrefValue(const char* name, const char* text) {
  if (!name || !text) return nullptr;
  const char* end = text + strlen(text);
  const char* p = text;
  while (p < end) {
    if (p[0] == '/' && p[1] == '/') {
      while (p < end && !isLineEnd(*p)) ++p;
    } else if (p[0] == '/' && p[1] == '*') {
      const char* close = strstr(p + 2, "*/");
      p = close ? close + 2 : end;
    } else if (*p == '"' || *p == '\'') {
      const char* after = skipStringLiteral(p, end);
      if (literalIsName(p, after, name)) {
        while (*after == ' ' || *after == '\t' || *after == ',') ++after;
        return after;
      }
      p = after;
    } else {
      ++p;
    }
  }
  return nullptr;
}

bool copyQuotedPrefValue(const char* value, char* out, int32_t capacity) {
  if (!value || *value != '"' || capacity <= 0) return false;
  int32_t length = 0;
  for (const char* p = value + 1; *p && *p != '"'; ++p) {
    if (*p == '\\') {
      if (!p[1]) break;
      ++p;
    }
    if (length < capacity - 1) out[length++] = *p;
  }
  out[length] = 0;
  return true;
}

void cacheDirectoryFromPrefs(const char* text, const char* rootDirectory, char* out, int32_t capacity) {
  if (capacity <= 0) return;
  if (copyQuotedPrefValue(findPrefValue(kPrefCacheDirectory, text), out, capacity)) return;
  copyBounded(out, rootDirectory, capacity);
  if (!appendBackslash(out, capacity)) return;
  int32_t used = static_cast<int32_t>(strlen(out));
  copyBounded(out + used, "cache", capacity - used);
}

CheckFrequency checkFrequencyFromPrefs(const char* text) {
  const char* value = findPrefValue(kPrefCheckFrequency, text);
  if (value && *value == '1') return CheckEveryTime;
  if (value && *value == '2') return CheckNever;
  return CheckOncePerSession;
}

char* rewriteCheckFrequency(const char* text, int32_t length, CheckFrequency frequency, int32_t* newLength) {
  int32_t number = checkFrequencyNumber(frequency);
  if (number < 0 || !newLength || length < 0 || (!text && length > 0)) return nullptr;
  const char* value = text ? findPrefValue(kPrefCheckFrequency, text) : nullptr;
  if (value && isDigit(*value)) {
    const char* digitsEnd = value;
    while (isDigit(*digitsEnd)) ++digitsEnd;
    int32_t head = static_cast<int32_t>(value - text);
    char* joined = joinBytes(text, head + 1, digitsEnd, static_cast<int32_t>(text + length - digitsEnd), newLength);
    if (joined) joined[head] = static_cast<char>('0' + number);
    return joined;
  }
  char line[96];
  int lineLength = snprintf(line, sizeof line, "user_pref(\"%s\", %d);%s", kPrefCheckFrequency,
                            static_cast<int>(number), lineEndingOf(text, length));
  return joinBytes(line, lineLength, text, length, newLength);
}
