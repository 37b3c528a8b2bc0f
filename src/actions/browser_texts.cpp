/*
 * Builds the browser's command line and a DDE item, and picks the title out of a reply. The
 * builders measure first and write second: quotedArgumentLength must count exactly what
 * appendQuotedArgument writes, or the allocated text is too short.
 */
#include "actions/browser_texts.h"

#include <string.h>

#include <new>

#include "profile/profile_choice.h"

namespace {

constexpr char kOpenUrlArguments[] = ",,0xFFFFFFFF,0,,,";

char* allocateText(size_t length) { return new (std::nothrow) char[length + 1]; }

}  // namespace

// Starts at 2 for the enclosing quotes. For the three characters a\" it adds 1 for a, 1 for the
// backslash, 2 for the escapes and 1 for the quote: 7 in all.
int32_t quotedArgumentLength(const char* text) {
  int32_t length = 2;
  int32_t backslashes = 0;
  for (const char* c = text ? text : ""; *c; ++c) {
    if (*c == '\\') {
      ++backslashes;
      ++length;
      continue;
    }
    // The run of backslashes before a quote is doubled, and the quote gets
    // one of its own.
    if (*c == '"') length += backslashes + 1;
    backslashes = 0;
    ++length;
  }
  return length + backslashes;
}

char* appendQuotedArgument(char* out, const char* text) {
  *out++ = '"';
  int32_t backslashes = 0;
  for (const char* c = text ? text : ""; *c; ++c) {
    if (*c == '\\') {
      ++backslashes;
      *out++ = '\\';
      continue;
    }
    if (*c == '"') {
      // Runs once more than the backslashes already written: one pass for each doubles the run,
      // and the last escapes the quote.
      for (int32_t i = 0; i <= backslashes; ++i) *out++ = '\\';
    }
    backslashes = 0;
    *out++ = *c;
  }
  // Backslashes before the closing quote would escape it.
  for (int32_t i = 0; i < backslashes; ++i) *out++ = '\\';
  *out++ = '"';
  *out = '\0';
  return out;
}

char* browserCommandLine(const char* browserPath, const char* profileSelection, const char* url) {
  const char* path = browserPath ? browserPath : "";
  const char* profile = nullptr;
  if (profileSelection && *profileSelection) {
    profile = isCurrentUserSelection(profileSelection) ? profileSelection + 1 : profileSelection;
  }
  // The 3 covers the path's two quotes and the space; below, 2 is for -P and 1 for the space after
  // the profile.
  size_t length = strlen(path) + 3 + quotedArgumentLength(url);
  if (profile) length += 2 + quotedArgumentLength(profile) + 1;
  char* line = allocateText(length);
  if (!line) return nullptr;
  char* end = line;
  *end++ = '"';
  memcpy(end, path, strlen(path));
  end += strlen(path);
  *end++ = '"';
  *end++ = ' ';
  if (profile) {
    *end++ = '-';
    *end++ = 'P';
    end = appendQuotedArgument(end, profile);
    *end++ = ' ';
  }
  appendQuotedArgument(end, url);
  return line;
}

char* openUrlItem(const char* url) {
  // allocateText adds room for the NUL that sizeof also counts, hence the 1 less. The copy below
  // brings that NUL along.
  char* item = allocateText(quotedArgumentLength(url) + sizeof kOpenUrlArguments - 1);
  if (!item) return nullptr;
  char* end = appendQuotedArgument(item, url);
  memcpy(end, kOpenUrlArguments, sizeof kOpenUrlArguments);
  return item;
}

const char* windowTitleOfReply(char* reply) {
  size_t length = reply ? strlen(reply) : 0;
  if (length < 2 || reply[length - 1] != '"') return nullptr;
  reply[length - 1] = '\0';
  // With the last quote cut off, the reply 1,"Home" yields Home. The result points into the reply
  // and lives as long as it does.
  const char* quote = strrchr(reply, '"');
  return quote ? quote + 1 : reply + 1;
}
