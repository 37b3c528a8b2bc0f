#include <windows.h>

#include "platform/platform.h"

namespace platform {

int compareTextNoCase(const char* a, const char* b) {
  // CompareStringA answers 1, 2 or 3 for less, equal and greater, 0 when it
  // fails; lstrcmpiA uses the same collation.
  int result = CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, -1, b, -1);
  if (result == 0) {
    int fallback = lstrcmpiA(a, b);
    return (fallback > 0) - (fallback < 0);
  }
  // Shifts 1, 2, 3 to -1, 0, 1.
  return result - 2;
}

void upperCaseText(char* text) { CharUpperA(text); }

const unsigned char* collationFoldTable() { return nullptr; }

int32_t collationKey(const char* text, char* key, int32_t capacity) {
  const DWORD flags = LCMAP_SORTKEY | NORM_IGNORECASE;
  // A result above capacity means the key did not fit and tells the size needed; a capacity of 0
  // just asks for that size. 0 means failure.
  int size = capacity > 0 ? LCMapStringA(LOCALE_USER_DEFAULT, flags, text, -1, key, capacity) : 0;
  if (size > 0) return size;
  if (capacity > 0 && GetLastError() != ERROR_INSUFFICIENT_BUFFER) return 0;
  size = LCMapStringA(LOCALE_USER_DEFAULT, flags, text, -1, nullptr, 0);
  return size > 0 ? size : 0;
}

int32_t loadString(uint32_t id, char* buffer, int32_t capacity) {
  if (capacity <= 0) return 0;
  int length = LoadStringA(GetModuleHandleA(nullptr), id, buffer, capacity);
  // A missing string leaves an empty text in the buffer.
  if (length <= 0) buffer[0] = 0;
  return length > 0 ? length : 0;
}

}  // namespace platform

namespace platform {

// The ANSI functions take the program's bytes as the file system's names.
int32_t fileNameOfText(const char* text, char* out, int32_t capacity) {
  int32_t length = lstrlenA(text);
  if (length < capacity) lstrcpynA(out, text, capacity);
  return length;
}

int32_t textOfFileName(const char* name, char* out, int32_t capacity) { return fileNameOfText(name, out, capacity); }

}  // namespace platform
