#include "toolkit/shell_icons_win32.h"

#include <windows.h>
#include <shellapi.h>
#include <string.h>

#include "cache/type_table.h"
#include "format/string_helpers.h"

namespace {

int32_t iconOfFile(const char* path) {
  SHFILEINFOA info = {};
  if (!SHGetFileInfoA(path, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON)) return 0;
  return info.iIcon;
}

// Puts the extension in place of everything after the last dot of the
// file name in `path` (the system's temporary names end in ".tmp").
void withExtension(const char* path, const char* extension, char* out) {
  copyBounded(out, path, MAX_PATH);
  char* dot = strrchr(out, '.');
  char* slash = strrchr(out, '\\');
  if (!dot || (slash && dot < slash)) dot = out + strlen(out);
  *dot = 0;
  size_t used = static_cast<size_t>(dot - out);
  copyBounded(dot, extension, MAX_PATH - static_cast<int32_t>(used));
}

// The shell tells the icon of a type only from a file of its extension: one
// empty temporary file, renamed through the extensions, then deleted.
bool iconsOfExtensions(const char* const* extensions, int32_t count, int32_t* icons) {
  char folder[MAX_PATH];
  char path[MAX_PATH];
  DWORD length = GetTempPathA(MAX_PATH, folder);
  if (length == 0 || length >= MAX_PATH || !GetTempFileNameA(folder, "zvs", 0, path)) return false;
  for (int32_t i = 0; i < count; ++i) {
    char renamed[MAX_PATH];
    withExtension(path, extensions[i], renamed);
    icons[i] = 0;
    if (!MoveFileA(path, renamed)) continue;
    copyBounded(path, renamed, MAX_PATH);
    icons[i] = iconOfFile(path);
  }
  DeleteFileA(path);
  return true;
}

const ShellIcons systemShellIcons = {iconsOfExtensions, iconOfFile};

}  // namespace

void installShellIcons() { setShellIcons(&systemShellIcons); }
