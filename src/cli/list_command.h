#pragma once
#include <stdio.h>

// zevo-cache list [--index-only] [--format tsv|json] DIR: the documents of
// the cache root in store order. The exit status: 0, 1 (not a valid cache,
// out of memory) or 2 (usage). Once per process: the store it lists is
// never destroyed.
int runListCommand(int argc, char** argv, FILE* out);
