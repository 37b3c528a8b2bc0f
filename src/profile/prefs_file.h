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

// The value that follows the first occurrence of the preference name (given
// in lower case, matched without regard to case) as a double-quoted string,
// past the spaces, tabs and commas behind it; the position may be the end
// of the text. Null when the name does not occur. The text ends at its first
// NUL. Occurrences inside // and /* */ comments do not count: the browser
// does not read them, so neither may the program.
const char* findPrefValue(const char* name, const char* text);

// The text of a double-quoted value (a backslash makes the next character
// literal), up to the closing quote or the end of the text, at most
// capacity - 1 characters. False when the value does not begin with a quote.
bool copyQuotedPrefValue(const char* value, char* out, int32_t capacity);

// The cache directory a profile uses: the quoted "browser.cache.directory"
// of its text, else "cache" under its root directory.
void cacheDirectoryFromPrefs(const char* text, const char* rootDirectory, char* out, int32_t capacity);

// The verification setting that the text gives: the digit 1 is
// CheckEveryTime, 2 CheckNever, anything else (0, another value, no line)
// CheckOncePerSession.
CheckFrequency checkFrequencyFromPrefs(const char* text);

// The new bytes of prefs.js with the verification setting changed: the
// digits of an existing value are replaced by the one digit; when the name
// is missing, commented out or not followed by a digit, a new user_pref line
// with the file's own line ending goes before the first line. Every other
// byte stays as it was, also bytes behind a NUL. Null for CheckUnknown or
// without memory; released with delete[].
char* rewriteCheckFrequency(const char* text, int32_t length, CheckFrequency frequency, int32_t* newLength);
