#pragma once

// Whether zevo-cache writes its texts as UTF-8 (POSIX, where terminals,
// file managers and other tools expect it) or in the program's own bytes
// (Windows, where they are the ANSI code page).
bool outputIsUtf8();

// The line end of a CSV record, CR LF: written as such on POSIX, as a line
// feed on Windows, whose standard output in text mode makes it CR LF.
const char* csvLineEnd();

// The separator of the folders of a path the tool prints.
char nativeSeparator();
