#pragma once
// The current user's EnableAutodial as the stand-ins report it: the number
// for a 4-byte value, "bytes N" for a value of another size, "absent"
// without the value or the key (a path below HKEY_CURRENT_USER).
#include <windows.h>

#include <string>

inline std::string autodialReading(const char* key) {
  HKEY opened;
  if (!key || !*key || RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) {
    return "absent";
  }
  BYTE bytes[64];
  DWORD size = sizeof bytes;
  LONG result = RegQueryValueExA(opened, "EnableAutodial", nullptr, nullptr, bytes, &size);
  RegCloseKey(opened);
  if (result != ERROR_SUCCESS) return "absent";
  if (size != 4) return "bytes " + std::to_string(size);
  return std::to_string(*reinterpret_cast<const DWORD*>(bytes));
}
