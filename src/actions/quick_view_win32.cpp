/*
 * Assembles the viewer's full path and a quoted command line in fixed buffers, and starts nothing
 * unless both paths fit.
 */
#include "actions/quick_view_win32.h"

#include <windows.h>
#include <shellapi.h>

#include <string.h>

#include "cache/document.h"
#include "format/string_helpers.h"

namespace {

constexpr char kViewerProgram[] = "VIEWERS\\QUIKVIEW.EXE";

bool viewerPath(char* path, int32_t capacity) {
  UINT length = GetSystemDirectoryA(path, static_cast<UINT>(capacity));
  // GetSystemDirectoryA returns the size it needs when the buffer is too small, so a length at or
  // above the capacity is a failure too.
  if (length == 0 || length >= static_cast<UINT>(capacity) || !appendBackslash(path, capacity)) return false;
  size_t used = strlen(path);
  // sizeof counts the terminating NUL, so the copy also ends the path.
  if (used + sizeof kViewerProgram > static_cast<size_t>(capacity)) return false;
  memcpy(path + used, kViewerProgram, sizeof kViewerProgram);
  return true;
}

}  // namespace

MessageCode quickView(const DocumentStore& store, const Document& document) {
  char file[kDocumentPathCapacity];
  char program[MAX_PATH];
  if (!documentPath(store, document, file) || !viewerPath(program, sizeof program)) return kQuickViewFailed;
  char parameters[kDocumentPathCapacity + 16];
  wsprintfA(parameters, "-v -f:\"%s\"", file);
  HINSTANCE result = ShellExecuteA(nullptr, nullptr, program, parameters, "", SW_SHOWNORMAL);
  // ShellExecuteA reports failure as a value of 32 or less.
  return reinterpret_cast<INT_PTR>(result) > 32 ? kSuccess : kQuickViewFailed;
}
