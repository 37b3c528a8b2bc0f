// The runtime's two W calls, made through the same import pointers as the
// runtime's own code, linked as the shipped programs are: the ANSI stand-ins
// of src/runtime answer them (the import check finds no W import).
#include <windows.h>

#include <stdio.h>

int main() {
  HANDLE unnamed = CreateSemaphoreW(nullptr, 0, 1, nullptr);
  HANDLE named = CreateSemaphoreW(nullptr, 1, 1, L"zevo-ansi-forms-test");
  HANDLE again = OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, FALSE, "zevo-ansi-forms-test");
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  HMODULE self = GetModuleHandleW(nullptr);
  bool good = unnamed && named && again && kernel == GetModuleHandleA("kernel32.dll") &&
              self == GetModuleHandleA(nullptr) && !GetModuleHandleW(L"no-such-module.dll");
  if (!good) printf("unnamed %p named %p again %p kernel %p self %p\n", unnamed, named, again, kernel, self);
  return good ? 0 : 1;
}
