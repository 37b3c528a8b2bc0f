// Two W functions that the run-time library's own code calls, in the ANSI
// form that Windows 95, 98 and ME implement: their W forms are exported
// there but fail. libgcc's thread support makes its semaphores with
// CreateSemaphoreW, and MinGW's C library looks msvcrt.dll up with
// GetModuleHandleW. Each definition below stands in the place of the import
// (the pointer the calls go through), so the import table names the A form
// only. This file is linked into each program as an object of its own, not
// from an archive: the runtime's references come after the program's
// archives on the link line and would find the system's import instead.
#include <windows.h>

namespace {

// An object name or module name in the ANSI code page; false when it does
// not fit or cannot be converted.
bool toAnsi(LPCWSTR wide, char* out, int capacity) {
  return WideCharToMultiByte(CP_ACP, 0, wide, -1, out, capacity, nullptr, nullptr) > 0;
}

HANDLE WINAPI createSemaphoreAnsi(LPSECURITY_ATTRIBUTES attributes, LONG initial, LONG maximum, LPCWSTR name) {
  char ansiName[MAX_PATH];
  if (name && !toAnsi(name, ansiName, MAX_PATH)) {
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
  }
  return CreateSemaphoreA(attributes, initial, maximum, name ? ansiName : nullptr);
}

HMODULE WINAPI getModuleHandleAnsi(LPCWSTR name) {
  char ansiName[MAX_PATH];
  if (name && !toAnsi(name, ansiName, MAX_PATH)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return GetModuleHandleA(name ? ansiName : nullptr);
}

}  // namespace

extern "C" {
// The names are the import pointers' own (stdcall decoration included).
extern void* const createSemaphoreImport __asm__("__imp__CreateSemaphoreW@16");
void* const createSemaphoreImport = reinterpret_cast<void*>(&createSemaphoreAnsi);
extern void* const getModuleHandleImport __asm__("__imp__GetModuleHandleW@4");
void* const getModuleHandleImport = reinterpret_cast<void*>(&getModuleHandleAnsi);
}
