#include "cli/output_encoding.h"

bool outputIsUtf8() { return true; }

const char* csvLineEnd() { return "\r\n"; }

char nativeSeparator() { return '/'; }
