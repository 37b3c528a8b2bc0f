#include "profile/prefs_file.h"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include <new>

#include "format/string_helpers.h"

namespace {

char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isGapSpace(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || isLineEnd(c); }
bool isQuote(char c) { return c == '"' || c == '\''; }
// The bytes of a name or a number: a run of them is one token.
bool isWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_' || c == '$' || c == '.';
}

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

// Past white space, line breaks and comments: what JavaScript allows
// between two tokens. The browser reads nothing inside a comment.
const char* skipGap(const char* p, const char* end) {
  for (;;) {
    if (p < end && isGapSpace(*p)) {
      ++p;
    } else if (end - p >= 2 && p[0] == '/' && p[1] == '/') {
      while (p < end && !isLineEnd(*p)) ++p;
    } else if (end - p >= 2 && p[0] == '/' && p[1] == '*') {
      const char* close = strstr(p + 2, "*/");
      p = close ? close + 2 : end;
    } else {
      return p;
    }
  }
}

bool literalIsName(const char* open, const char* after, const char* name) {
  if (after - open < 2 || after[-1] != *open) return false;
  size_t length = static_cast<size_t>(after - open - 2);
  if (length != strlen(name)) return false;
  for (size_t i = 0; i < length; ++i) {
    if (foldAscii(open[1 + i]) != foldAscii(name[i])) return false;
  }
  return true;
}

// The value of a call: its signs, then a string literal or a run of name
// and number bytes (1, -1, 0x1, true); possibly empty.
const char* skipValue(const char* p, const char* end) {
  while (p < end && (*p == '-' || *p == '+')) p = skipGap(p + 1, end);
  if (p < end && isQuote(*p)) return skipStringLiteral(p, end);
  while (p < end && isWordByte(*p)) ++p;
  return p;
}

// The call user_pref(NAME, VALUE) that opens with the word [word, wordEnd), with the
// name as its first argument: its value, and where reading goes on.
bool readCall(const char* word, const char* wordEnd, const char* end, const char* name, PrefValue* value,
              const char** next) {
  static const char kCall[] = "user_pref";
  if (wordEnd - word != static_cast<ptrdiff_t>(sizeof kCall - 1) || memcmp(word, kCall, sizeof kCall - 1) != 0) {
    return false;
  }
  const char* p = skipGap(wordEnd, end);
  if (p == end || *p != '(') return false;
  p = skipGap(p + 1, end);
  if (p == end || !isQuote(*p)) return false;
  const char* afterName = skipStringLiteral(p, end);
  if (!literalIsName(p, afterName, name)) return false;
  // As the browser's files are lenient, so is the reading: any commas.
  const char* beforeGap = afterName;
  p = skipGap(afterName, end);
  while (p < end && *p == ',') {
    beforeGap = p + 1;
    p = skipGap(beforeGap, end);
  }
  value->end = skipValue(p, end);
  // A missing value is written where the arguments end, in front of any
  // comment that follows them.
  value->begin = value->end == p ? beforeGap : p;
  if (value->end == p) value->end = beforeGap;
  *next = p;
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

// The text with the bytes [from, to) replaced by `insert`; null when the
// result would not fit a 32-bit length or memory ran out.
char* spliceBytes(const char* text, int32_t length, int32_t from, int32_t to, const char* insert, int32_t insertLength,
                  int32_t* newLength) {
  int32_t kept = length - (to - from);
  if (insertLength > INT32_MAX - 1 - kept) return nullptr;
  int32_t total = kept + insertLength;
  char* joined = new (std::nothrow) char[static_cast<size_t>(total) + 1];
  if (!joined) return nullptr;
  if (from > 0) memcpy(joined, text, static_cast<size_t>(from));
  if (insertLength > 0) memcpy(joined + from, insert, static_cast<size_t>(insertLength));
  if (length > to) memcpy(joined + from + insertLength, text + to, static_cast<size_t>(length - to));
  joined[total] = 0;
  *newLength = total;
  return joined;
}

// The number a value stands for when the browser reads it as a number:
// decimal (a fraction of zeros allowed) or hexadecimal, with signs. False
// for anything else (a string, a word, a fraction).
bool numberOfValue(const PrefValue& value, int64_t* number) {
  const char* p = value.begin;
  bool negative = false;
  while (p < value.end && !isWordByte(*p) && !isQuote(*p)) {
    if (*p == '-') negative = !negative;
    p = p + 1 < value.end ? skipGap(p + 1, value.end) : value.end;
  }
  if (p == value.end) return false;
  int64_t result = 0;
  constexpr int64_t kLimit = INT64_C(1) << 40;
  if (value.end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    for (p += 2; p < value.end; ++p) {
      char c = foldAscii(*p);
      int digit = isDigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
      if (digit < 0) return false;
      if (result < kLimit) result = result * 16 + digit;
    }
  } else {
    if (!isDigit(*p)) return false;
    for (; p < value.end && isDigit(*p); ++p) {
      if (result < kLimit) result = result * 10 + (*p - '0');
    }
    if (p < value.end && *p == '.') {
      for (++p; p < value.end && *p == '0'; ++p) {
      }
    }
    if (p != value.end) return false;
  }
  *number = negative ? -result : result;
  return true;
}

}  // namespace

bool findPrefCall(const char* name, const char* text, PrefValue* value) {
  if (!name || !text || !value) return false;
  const char* end = text + strlen(text);
  const char* p = text;
  bool found = false;
  while ((p = skipGap(p, end)) < end) {
    if (isQuote(*p)) {
      p = skipStringLiteral(p, end);
    } else if (isWordByte(*p)) {
      const char* word = p;
      while (p < end && isWordByte(*p)) ++p;
      // The browser runs the calls from the top: the last one is in force.
      if (readCall(word, p, end, name, value, &p)) found = true;
    } else {
      ++p;
    }
  }
  return found;
}

const char* findPrefValue(const char* name, const char* text) {
  PrefValue value;
  return findPrefCall(name, text, &value) ? value.begin : nullptr;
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
  PrefValue value;
  int64_t number;
  if (!findPrefCall(kPrefCheckFrequency, text, &value) || !numberOfValue(value, &number)) return CheckOncePerSession;
  if (number == 1) return CheckEveryTime;
  if (number == 2) return CheckNever;
  return CheckOncePerSession;
}

char* rewriteCheckFrequency(const char* text, int32_t length, CheckFrequency frequency, int32_t* newLength) {
  int32_t number = checkFrequencyNumber(frequency);
  if (number < 0 || !newLength || length < 0 || (!text && length > 0)) return nullptr;
  PrefValue value;
  if (text && findPrefCall(kPrefCheckFrequency, text, &value)) {
    // The digit and, where a name or number follows the old value at once
    // (a string value is closed by its quote), a space that keeps the two
    // apart.
    char digit[2] = {static_cast<char>('0' + number), ' '};
    int32_t from = static_cast<int32_t>(value.begin - text);
    int32_t to = static_cast<int32_t>(value.end - text);
    int32_t digitLength = to < length && isWordByte(text[to]) ? 2 : 1;
    return spliceBytes(text, length, from, to, digit, digitLength, newLength);
  }
  char line[96];
  int lineLength = snprintf(line, sizeof line, "user_pref(\"%s\", %d);%s", kPrefCheckFrequency,
                            static_cast<int>(number), lineEndingOf(text, length));
  return spliceBytes(text, length, 0, 0, line, lineLength, newLength);
}
