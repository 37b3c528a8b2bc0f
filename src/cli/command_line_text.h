#pragma once
#include <stdint.h>

// The arguments of the command line as the program's own text, code page
// 1252: on Linux they come as UTF-8 (bytes that are not well-formed UTF-8
// are taken as code page 1252 already), on Windows in the ANSI code page
// the C runtime hands them over in.
enum class ArgumentText { Converted, TooLong, NotInCodePage };
// Writes at most capacity - 1 bytes and a NUL; TooLong when the text did
// not fit, NotInCodePage when it holds a character the code page cannot
// write (no page can hold it either).
ArgumentText argumentAs1252(const char* argument, char* out, int32_t capacity);
