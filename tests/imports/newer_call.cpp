// A program that calls two functions newer than the floor, linked as the
// shipped programs are: GetTickCount64 (Vista on), which the table does not
// list, and SetFilePointerEx (2000 on), which it lists above the floor. The
// import check must name both.
// The build declares the floor's functions only; this one asks for Vista's.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0600
#include <windows.h>

int main() {
  LARGE_INTEGER zero = {};
  SetFilePointerEx(GetStdHandle(STD_OUTPUT_HANDLE), zero, nullptr, FILE_CURRENT);
  return GetTickCount64() == 0 ? 1 : 0;
}
