// The system's random source and the console on Windows.
#include <windows.h>

#include <wincrypt.h>

#include "platform/platform.h"

namespace platform {

namespace {

// RtlGenRandom (advapi32's SystemFunction036, from XP on) is the generator
// behind CryptGenRandom without a provider to acquire first. Older systems
// have CryptGenRandom itself: Windows 98 and NT 4.0 ship the base provider.
// Both are looked up, so that the programs load where either is missing.
using RtlGenRandomFunction = BOOLEAN(WINAPI*)(PVOID, ULONG);
using AcquireContextFunction = BOOL(WINAPI*)(HCRYPTPROV*, LPCSTR, LPCSTR, DWORD, DWORD);
using GenRandomFunction = BOOL(WINAPI*)(HCRYPTPROV, DWORD, BYTE*);
using ReleaseContextFunction = BOOL(WINAPI*)(HCRYPTPROV, DWORD);

template <typename Function>
Function advapiFunction(const char* name) {
  HMODULE advapi = GetModuleHandleA("advapi32.dll");
  if (!advapi) advapi = LoadLibraryA("advapi32.dll");
  return advapi ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(advapi, name))) : nullptr;
}

bool fillFromProvider(void* buffer, DWORD count) {
  auto acquire = advapiFunction<AcquireContextFunction>("CryptAcquireContextA");
  auto generate = advapiFunction<GenRandomFunction>("CryptGenRandom");
  auto release = advapiFunction<ReleaseContextFunction>("CryptReleaseContext");
  if (!acquire || !generate || !release) return false;
  HCRYPTPROV provider = 0;
  if (!acquire(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) return false;
  bool filled = generate(provider, count, static_cast<BYTE*>(buffer)) != FALSE;
  release(provider, 0);
  return filled;
}

}  // namespace

bool fillRandomBytes(void* buffer, int32_t count) {
  if (count < 0) return false;
  static const RtlGenRandomFunction rtlGenRandom = advapiFunction<RtlGenRandomFunction>("SystemFunction036");
  if (rtlGenRandom && rtlGenRandom(buffer, static_cast<ULONG>(count))) return true;
  return fillFromProvider(buffer, static_cast<DWORD>(count));
}

bool standardErrorIsTerminal() {
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode;
  // A console handle has a console mode; a file or a pipe has none.
  return error && error != INVALID_HANDLE_VALUE && GetConsoleMode(error, &mode) != 0;
}

int32_t processorCount() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? static_cast<int32_t>(info.dwNumberOfProcessors) : 1;
}

}  // namespace platform
