/*
 * Converts an argument from UTF-8 to code page 1252; one that is not UTF-8 is copied unchanged,
 * and bytes remaining past the copy mean it was too long.
 */
#include "cli/command_line_text.h"

#include "platform/code_page_1252.h"
#include "format/string_helpers.h"

ArgumentText argumentAs1252(const char* argument, char* out, int32_t capacity) {
  int32_t length = utf8To1252(argument, out, capacity);
  if (length == kNotUtf8) {
    length = copyBounded(out, argument, capacity);
    if (argument[length] != 0) return ArgumentText::TooLong;
    return ArgumentText::Converted;
  }
  if (length == kNotIn1252) return ArgumentText::NotInCodePage;
  return length < capacity ? ArgumentText::Converted : ArgumentText::TooLong;
}
