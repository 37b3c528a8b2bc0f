// Reads the clipboard's text as another program would and writes its bytes
// (up to the NUL) to the file given. Exit status 0, 1 when the clipboard
// holds no text or cannot be opened, 2 without a file.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc < 2) return 2;
  // The writer may still hold the clipboard for a moment.
  bool opened = false;
  for (int attempt = 0; attempt < 100 && !opened; ++attempt) {
    opened = OpenClipboard(nullptr) != 0;
    if (!opened) Sleep(20);
  }
  if (!opened) return 1;
  HANDLE data = GetClipboardData(CF_TEXT);
  const char* text = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
  int status = 1;
  if (text) {
    FILE* file = fopen(__argv[1], "wb");
    if (file) {
      fwrite(text, 1, strlen(text), file);
      fclose(file);
      status = 0;
    }
    GlobalUnlock(data);
  }
  CloseClipboard();
  return status;
}
