/*
 * Moves a filled global block to the clipboard, which owns it once SetClipboardData succeeds; a
 * refused block is still the program's to free.
 */
#include "actions/clipboard_text_win32.h"

#include "actions/global_buffer.h"

bool handBlockToClipboard(UINT format, HGLOBAL block) {
  if (!block) return false;
  if (SetClipboardData(format, block)) return true;
  GlobalFree(block);
  return false;
}

bool copyTextToClipboard(GlobalBuffer* buffer) {
  if (!buffer->memory) return false;
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  uint32_t separator = separatorLength(*buffer);
  // The NUL goes over the last separator's first byte, so CF_TEXT readers stop there.
  if (buffer->used > separator) buffer->data[buffer->used - separator] = '\0';
  bool taken = handBlockToClipboard(CF_TEXT, reinterpret_cast<HGLOBAL>(detachBuffer(buffer)));
  CloseClipboard();
  return taken;
}
