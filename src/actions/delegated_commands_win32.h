#pragma once

#include "base/message_code.h"

class ItemArray;

// The item commands whose actions live in modules of their own, one entry
// point each. Until an action is part of the program its entry point
// answers with a beep.

// Copy (1201) of the selected documents to the clipboard (mode 0), or a
// drag of them with the left (1) or the right (2) mouse button.
void transferSelection(int mode);
// A Send To target (2001 and up) for the selected documents: 0, or the code
// of message 797.
MessageCode sendToTarget(int command);
