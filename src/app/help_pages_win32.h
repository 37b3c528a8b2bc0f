#pragma once
#include <stdint.h>

// The pages of the HTML Help file (zevo.chm) that stand for the help
// context numbers of the dialogs and for the ALink keywords of the help
// macros: HTML Help has no number map or keyword links of its own here, so
// the program opens the page itself. The table comes from the help map
// that the help file is built from.

// The page's name inside the file ("find_what.html"), or null.
const char* helpPageOfContext(uint32_t context);
// Keywords compare without regard to case. Null when unknown.
const char* helpPageOfKeyword(const char* keyword);

// The context number of a control in a dialog help map (pairs {control,
// context} ending with {0, 0}), or 0 when the map has none for it.
uint32_t helpContextOfControl(const uint32_t* pairs, uint32_t controlId);
