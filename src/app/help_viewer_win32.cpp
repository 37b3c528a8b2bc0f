/*
 * Finds out which help viewer Windows has and passes calls on to HTML Help. A path counts as a
 * Windows Help viewer when it names an existing file, not a folder, and no description found in
 * its version resource contains "Stub" or "stub". HTML Help is bound at run time:
 * systemHasHtmlHelp and callHtmlHelp share one function pointer, so the mere question whether it
 * is installed already loads the library.
 */
#include "app/help_viewer_win32.h"

#include <stdio.h>
#include <string.h>

#include <new>

#include "format/string_helpers.h"

namespace {

// The description in the file's version resource, in any of its languages.
bool describesAStub(const char* path) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  // A file without version information is not taken for a stub, so isWinHelpViewer accepts it.
  if (size == 0) return false;
  char* data = new (std::nothrow) char[size];
  if (!data) return false;
  bool stub = false;
  struct Translation {
    WORD language;
    WORD codePage;
  };
  Translation* translations = nullptr;
  UINT length = 0;
  if (GetFileVersionInfoA(path, 0, size, data) &&
      VerQueryValueA(data, "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length)) {
    // length counts bytes and an entry has 4, so a block of 8 bytes gives two languages to try.
    for (UINT i = 0; i < length / sizeof(Translation) && !stub; ++i) {
      char query[64];
      // Language 0x0409 with code page 0x04e4 asks for "\StringFileInfo\040904e4\FileDescription".
      snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\FileDescription", translations[i].language,
               translations[i].codePage);
      char* description = nullptr;
      UINT descriptionLength = 0;
      if (VerQueryValueA(data, query, reinterpret_cast<void**>(&description), &descriptionLength) && description)
        stub = strstr(description, "Stub") != nullptr || strstr(description, "stub") != nullptr;
    }
  }
  // translations and description point into this block, so it is freed only after the last look at
  // them.
  delete[] data;
  return stub;
}

using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);

}  // namespace

bool isWinHelpViewer(const char* path) {
  if (!path || !*path) return false;
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  return !describesAStub(path);
}

bool systemHasWinHelpViewer() {
  char path[MAX_PATH];
  UINT length = GetWindowsDirectoryA(path, sizeof path);
  if (length == 0 || length >= sizeof path) return false;
  if (!appendBackslash(path, sizeof path)) return false;
  // sizeof counts the closing null, 13 bytes in all: a folder path of up to 247 characters fits
  // into the 260 of MAX_PATH.
  if (strlen(path) + sizeof "winhlp32.exe" > sizeof path) return false;
  strcat(path, "winhlp32.exe");
  return isWinHelpViewer(path);
}

namespace {

// Loaded once and kept: the viewer's windows live in the library.
HtmlHelpFunction htmlHelpFunction() {
  // A failed load is kept as well: the null stays until the program ends.
  static HtmlHelpFunction htmlHelp = []() -> HtmlHelpFunction {
    HMODULE library = LoadLibraryA("hhctrl.ocx");
    if (!library) return nullptr;
    return reinterpret_cast<HtmlHelpFunction>(reinterpret_cast<void*>(GetProcAddress(library, "HtmlHelpA")));
  }();
  return htmlHelp;
}

}  // namespace

bool systemHasHtmlHelp() { return htmlHelpFunction() != nullptr; }

HWND WINAPI callHtmlHelp(HWND caller, LPCSTR file, UINT command, DWORD_PTR data) {
  HtmlHelpFunction htmlHelp = htmlHelpFunction();
  return htmlHelp ? htmlHelp(caller, file, command, data) : nullptr;
}
