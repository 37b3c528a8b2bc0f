#pragma once
#include <stdint.h>
#include <stdio.h>

#include "base/message_code.h"

// How zevo-cache writes fields.
//
// Texts are the program's code page 1252; on POSIX they go out as UTF-8,
// on Windows in the bytes they have (the ANSI code page the arguments come
// in). A URL's C0 controls and DEL are written as %XX, as in the web
// archive's records, so that no URL can drive the terminal it is printed
// on; the five bytes code page 1252 leaves undefined too where they would
// become C1 controls (UTF-8).
//
// TSV: a backslash, tab, line feed and carriage return in a field become
// \\, \t, \n and \r, other control bytes \xHH (as PostgreSQL's text format
// reads them), so that every line is one record and every tab a separator.
// CSV (RFC 4180): a field holding a comma, a double quote or a line break
// is quoted, its quotes doubled; other control bytes become '?'.
// JSON: texts are quoted and escaped, and bytes 128-255 are the code page
// 1252 characters they stand for, written as \u escapes, so that every
// line is pure ASCII.
// Native: a name or path as the system spells it (the name of a file on
// disk), written in its own bytes, its control bytes escaped as in a text.
enum class FieldKind { Text, Url, Native };
enum class FieldSyntax { Tsv, Csv };
void writeTsvField(FILE* out, const char* text, FieldKind kind = FieldKind::Text);
void writeCsvField(FILE* out, const char* text, FieldKind kind = FieldKind::Text);
void writeJsonString(FILE* out, const char* text);
// A name or path as the system spells it, as a JSON string: on POSIX its
// UTF-8 characters as \u escapes (a byte that is not UTF-8 as the code page
// 1252 character it would be); on Windows as writeJsonString.
void writeJsonNative(FILE* out, const char* text);
// The field as the functions above write it, into `out`, which has room for
// kFieldGrowth bytes per byte of the text and 2 more; the end of it.
constexpr size_t kFieldGrowth = 4;
char* appendField(char* out, const char* text, size_t length, FieldKind kind, FieldSyntax syntax);
// Writes a text of the program (a URL, a title, a message's words) as the
// listings write their text fields, without escapes: converted where the
// output is UTF-8, its control bytes as '?' (%XX in a URL).
void writeProgramText(FILE* out, const char* text, FieldKind kind = FieldKind::Text);

// A date as UTC "YYYY-MM-DDTHH:MM:SSZ"; 0 (no date) gives the empty text.
// The buffer holds at least 21 bytes.
void formatUtcDate(uint32_t seconds, char* buffer);
// A date as HTTP writes it (RFC 1123, "Sun, 06 Nov 1994 08:49:37 GMT"); 0
// gives the empty text. The buffer holds at least 30 bytes.
void formatHttpDate(uint32_t seconds, char* buffer);

// Writes the text of the code's message to standard error; the exit status
// of a failure, 1.
int printError(MessageCode code);
