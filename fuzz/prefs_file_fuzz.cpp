// prefs.js is outside input: reading and rewriting must hold for any bytes,
// and a rewrite must give the setting it was asked for while keeping every
// other byte.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "profile/prefs_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  char directory[260];
  cacheDirectoryFromPrefs(text.c_str(), "C:\\root", directory, sizeof directory);
  if (strlen(directory) > 259) abort();
  CheckFrequency before = checkFrequencyFromPrefs(text.c_str());
  if (before != CheckNever && before != CheckEveryTime && before != CheckOncePerSession) abort();
  for (CheckFrequency wanted : {CheckNever, CheckEveryTime, CheckOncePerSession}) {
    int32_t length = 0;
    char* rewritten = rewriteCheckFrequency(text.data(), static_cast<int32_t>(text.size()), wanted, &length);
    if (!rewritten) abort();
    if (checkFrequencyFromPrefs(rewritten) != wanted) abort();
    std::string after(rewritten, static_cast<size_t>(length));
    delete[] rewritten;
    // Either the old bytes follow a new first line, or one value became the
    // digit, with a space when a word follows it.
    bool prepended = after.size() > text.size() && after.compare(after.size() - text.size(), text.size(), text) == 0;
    if (!prepended) {
      size_t head = 0;
      while (head < after.size() && head < text.size() && after[head] == text[head]) ++head;
      size_t tail = 0;
      while (tail < after.size() - head && tail < text.size() - head &&
             after[after.size() - 1 - tail] == text[text.size() - 1 - tail]) {
        ++tail;
      }
      std::string inserted = after.substr(head, after.size() - head - tail);
      if (inserted.size() > 2) abort();
    }
    // A second rewrite to the same setting changes nothing.
    int32_t againLength = 0;
    char* again = rewriteCheckFrequency(after.data(), static_cast<int32_t>(after.size()), wanted, &againLength);
    if (!again || std::string(again, static_cast<size_t>(againLength)) != after) abort();
    delete[] again;
  }
  return 0;
}
