/*
 * Copies an RCDATA resource of the running program into heap memory that the caller owns and frees
 * with delete[].
 */
#include <windows.h>
#include <string.h>

#include <new>

#include "platform/platform.h"

namespace platform {

uint8_t* loadRawData(uint32_t id, uint32_t* size) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_RCDATA));
  if (!found) return nullptr;
  DWORD length = SizeofResource(module, found);
  HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return nullptr;
  // An empty resource still gets one byte, so null keeps meaning failure; size is then 0.
  uint8_t* copy = new (std::nothrow) uint8_t[length ? length : 1];
  if (copy) {
    memcpy(copy, bytes, length);
    if (size) *size = length;
  }
  FreeResource(loaded);
  return copy;
}

}  // namespace platform
