/*
 * Reads and writes INI file entries through the Windows profile calls, with the file name moved to
 * the front of the arguments. Nothing is kept between calls.
 */
#include <windows.h>

#include "platform/platform.h"

namespace platform {

int32_t readProfileString(const char* file, const char* section, const char* key, const char* fallback, char* buffer,
                          int32_t capacity) {
  if (!buffer || capacity <= 0) return 0;
  // The length excludes the NUL; a value too long for the buffer is cut to fit.
  DWORD length =
      GetPrivateProfileStringA(section, key, fallback ? fallback : "", buffer, static_cast<DWORD>(capacity), file);
  return static_cast<int32_t>(length);
}

bool writeProfileString(const char* file, const char* section, const char* key, const char* value) {
  // To Windows a null key means removing the section and a null value removing the key, so neither
  // may slip through from a plain write.
  if (!key || !value) return false;
  return WritePrivateProfileStringA(section, key, value, file) != 0;
}

// A null key removes the whole section.
bool deleteProfileSection(const char* file, const char* section) {
  return WritePrivateProfileStringA(section, nullptr, nullptr, file) != 0;
}

}  // namespace platform
