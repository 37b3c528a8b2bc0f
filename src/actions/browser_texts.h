#pragma once
#include <stdint.h>

// The texts the program hands to Netscape Navigator: its command line and
// the items of its DDE requests, and what it reads from the replies.
// Allocated texts are released with releaseText; null means no memory.

// The bytes `text` takes as one argument of a Windows command line (see
// appendQuotedArgument), without a NUL.
int32_t quotedArgumentLength(const char* text);
// Writes `text` as one argument in double quotes, as the C run-time library
// and CommandLineToArgvW split a command line: every quote gets a backslash
// before it, and the backslashes that precede a quote (or the closing quote)
// are doubled. Any text, with spaces, quotes or a leading dash, then
// arrives as exactly one argument, byte for byte. `out` has room for
// quotedArgumentLength + 1 bytes; the end of the written text is returned.
char* appendQuotedArgument(char* out, const char* text);

// The browser's command line: the program in double quotes and a space;
// with a profile selection, -P directly followed by the profile's name (the
// selection without its current-user mark) as one argument and a space;
// then the URL as one argument.
char* browserCommandLine(const char* browserPath, const char* profileSelection, const char* url);

// The item of the WWW_OpenURL request: the URL as one quoted argument, an
// empty argument, the window 0xFFFFFFFF, the flags 0 and three empty
// arguments.
char* openUrlItem(const char* url);

// The window title at the end of a WWW_GetWindowInfo reply, which ends in
// the quoted title: the reply loses its closing quote and the title is what
// follows the quote before it (all but the first character when there is
// none). Null when the reply is shorter than two characters or does not end
// in a quote.
const char* windowTitleOfReply(char* reply);
