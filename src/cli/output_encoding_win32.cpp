#include "cli/output_encoding.h"

bool outputIsUtf8() { return false; }

const char* csvLineEnd() { return "\n"; }

char nativeSeparator() { return '\\'; }
