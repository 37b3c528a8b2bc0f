#pragma once
#include <stdint.h>

#include "profile/check_frequency.h"

// Reading and rewriting the two settings the program uses in the text of a
// Netscape profile's prefs.js. The file is JavaScript: lines such as
//   user_pref("browser.cache.check_doc_frequency", 2);
// Pure functions over the bytes; the file itself is read and replaced by the
// callers.

constexpr const char* kPrefCacheDirectory = "browser.cache.directory";
constexpr const char* kPrefCheckFrequency = "browser.cache.check_doc_frequency";

// The browser runs prefs.js as a script from the top, so the setting in
// force is the last call user_pref(NAME, VALUE) with the name (given in
// lower case, matched without regard to case) as its first argument, in a
// string literal. Calls are read as calls: nothing inside a comment or a
// string literal counts, the name as another argument does not, and white
// space, line breaks and comments may stand between the tokens. The text
// ends at its first NUL.
struct PrefValue {
  const char* begin;  // the value's first byte (or where it would be)
  const char* end;    // past its last: signs and a number, name or string
};
bool findPrefCall(const char* name, const char* text, PrefValue* value);
// The position of that call's value (it may be the end of the text), or
// null when there is no such call.
const char* findPrefValue(const char* name, const char* text);

// The text of a double-quoted value (a backslash makes the next character
// literal), up to the closing quote or the end of the text, at most
// capacity - 1 characters. False when the value does not begin with a quote.
bool copyQuotedPrefValue(const char* value, char* out, int32_t capacity);

// The cache directory a profile uses: the quoted "browser.cache.directory"
// of its text, else "cache" under its root directory.
void cacheDirectoryFromPrefs(const char* text, const char* rootDirectory, char* out, int32_t capacity);

// The verification setting that the text gives: the value the browser reads
// as the number 1 (also 0x1 or 1.0) is CheckEveryTime, 2 CheckNever;
// anything else (0, another number, a string, no call) CheckOncePerSession.
CheckFrequency checkFrequencyFromPrefs(const char* text);

// The new bytes of prefs.js with the verification setting changed: the value
// of the call in force is replaced whole by the one digit, in place; only
// when there is no call does a new user_pref line, with the file's own line
// ending, go before the first line. Every other byte stays as it was, also
// bytes behind a NUL. Null for CheckUnknown, without memory, or when the
// result would not fit a 32-bit length; released with delete[].
char* rewriteCheckFrequency(const char* text, int32_t length, CheckFrequency frequency, int32_t* newLength);
