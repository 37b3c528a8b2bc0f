#pragma once
#include "base/message_code.h"

// Find and Find Next: the next folder or document after the current place
// in the two panes whose host name, URL or title holds the text of the Find
// dialog. The walk goes forward through the tree to its end, without
// wrapping around.

// Find (`repeat` false) always asks for the text; Find Next asks only when
// nothing has been searched for yet. Shows what findNext answers other
// than 0, and gives it back. Refused with a beep while a walk runs.
MessageCode findCommand(bool repeat);

// Selects the next match and gives the pane it is in the focus: 0, the code
// of message 793 at the end of the tree, -1 when memory ran out. The walk
// answers the window's messages as it goes (find_pause_win32.h); 0 also
// when Escape or the window's end stopped it, with nothing selected.
MessageCode findNext();

// The text searched for, lower-cased; empty until the first confirmed Find
// dialog. It lasts for the run of the program; tests start afresh.
const char* findText();
void forgetFindText();
