#pragma once
#include <windows.h>

struct GlobalBuffer;

// Puts the buffer's texts on the clipboard as CF_TEXT, without the
// separator after the last text; the clipboard then owns the block and the
// buffer is empty. False when there was nothing to put (the buffer holds no
// block), the clipboard could not be opened, or it refused the block.
bool copyTextToClipboard(GlobalBuffer* buffer);
// Hands a block to the open clipboard in the format; a block the clipboard
// refuses is freed. True when the clipboard took it.
bool handBlockToClipboard(UINT format, HGLOBAL block);
