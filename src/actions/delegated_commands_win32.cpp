/*
 * Both entry points only beep; sendToTarget then reports success, so its caller shows no message.
 */
#include "actions/delegated_commands_win32.h"

#include <windows.h>

#include "base/item_array.h"

void transferSelection(int) { MessageBeep(0); }

MessageCode sendToTarget(int) {
  MessageBeep(0);
  return kSuccess;
}
