// The system's random source and the console on Windows.
#include <windows.h>
// RtlGenRandom is advapi32's SystemFunction036, the generator behind
// CryptGenRandom, without a cryptographic provider to acquire first.
#include <ntsecapi.h>

#include "platform/platform.h"

namespace platform {

bool fillRandomBytes(void* buffer, int32_t count) {
  if (count < 0) return false;
  return RtlGenRandom(buffer, static_cast<ULONG>(count)) != FALSE;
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
