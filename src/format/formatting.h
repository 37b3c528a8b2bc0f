#pragma once
#include <stdint.h>

// Every size and date text of the program, in the user's locale.

// Short form (the list's size column): kilobytes rounded up, "12 KB".
// Long form (status bar, properties): "512 Bytes", "1.50 KB (1,536
// Bytes)", "4.76 MB (5,000,000 Bytes)"; the thresholds are decimal, the
// units powers of two. Cut to the capacity.
void formatSize(int32_t size, bool shortForm, char* output, int32_t capacity);

// A date kept as seconds since 1970 UTC, in local time: the locale's short
// date and the time without seconds, or the long date and the time with
// seconds. "(Unknown)" for 0, for a date the locale cannot show, and when
// the time does not fit. Cut to the capacity.
void formatDate(uint32_t time, bool shortForm, char* output, int32_t capacity);
