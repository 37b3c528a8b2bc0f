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
  return result - 2;
}

void upperCaseText(char* text) { CharUpperA(text); }

const unsigned char* collationFoldTable() { return nullptr; }

int32_t loadString(uint32_t id, char* buffer, int32_t capacity) {
  if (capacity <= 0) return 0;
  int length = LoadStringA(GetModuleHandleA(nullptr), id, buffer, capacity);
  if (length <= 0) buffer[0] = 0;
  return length > 0 ? length : 0;
}

}  // namespace platform
