#pragma once
#include <stdint.h>
#include <stdio.h>

#include "base/message_code.h"

// How zevo-cache writes fields. TSV: a tab, CR or LF inside a field becomes
// a space, other bytes go out as they are. JSON: texts are quoted and
// escaped, and bytes 128-255 are the ANSI code page 1252 characters they
// stand for, written as \u escapes, so that every line is pure ASCII.
void writeTsvField(FILE* out, const char* text);
void writeJsonString(FILE* out, const char* text);

// A date as UTC "YYYY-MM-DDTHH:MM:SSZ"; 0 (no date) gives the empty text.
// The buffer holds at least 21 bytes.
void formatUtcDate(uint32_t seconds, char* buffer);
// A date as HTTP writes it (RFC 1123, "Sun, 06 Nov 1994 08:49:37 GMT"); 0
// gives the empty text. The buffer holds at least 30 bytes.
void formatHttpDate(uint32_t seconds, char* buffer);

// Writes the text of the code's message to standard error; the exit status
// of a failure, 1.
int printError(MessageCode code);
