/*
 * Takes the argument through UTF-16 into code page 1252, and tells text that does not fit from
 * text the page cannot write.
 */
#include <windows.h>

#include <new>

#include "cli/command_line_text.h"

namespace {

constexpr UINT kProgramCodePage = 1252;

}  // namespace

ArgumentText argumentAs1252(const char* argument, char* out, int32_t capacity) {
  if (capacity <= 0) return ArgumentText::TooLong;
  out[0] = 0;
  // Through Unicode, so that an ANSI code page other than 1252 still gives
  // the program's bytes.
  int wide = MultiByteToWideChar(CP_ACP, 0, argument, -1, nullptr, 0);
  if (wide <= 0) return ArgumentText::NotInCodePage;
  wchar_t* text = new (std::nothrow) wchar_t[wide];
  if (!text) return ArgumentText::TooLong;
  MultiByteToWideChar(CP_ACP, 0, argument, -1, text, wide);
  BOOL unmapped = FALSE;
  // Without WC_NO_BEST_FIT_CHARS Windows may put in a similar letter for a missing character and
  // leave `unmapped` FALSE.
  int written =
      WideCharToMultiByte(kProgramCodePage, WC_NO_BEST_FIT_CHARS, text, -1, out, capacity, nullptr, &unmapped);
  ArgumentText result = ArgumentText::Converted;
  if (written <= 0) {
    // A failed conversion can leave bytes without a NUL, so the text is emptied.
    out[0] = 0;
    result = GetLastError() == ERROR_INSUFFICIENT_BUFFER ? ArgumentText::TooLong : ArgumentText::NotInCodePage;
  } else if (unmapped) {
    result = ArgumentText::NotInCodePage;
  }
  delete[] text;
  return result;
}
