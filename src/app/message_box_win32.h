#pragma once
#include <windows.h>

#include <stdarg.h>

#include "base/message_code.h"

// Shows a MessageCode: string `code & 0xFFFF` formatted with the arguments
// (wvsprintfA conventions, up to 256 characters) under the caption
// "Zevoscope", with the style `code >> 16`. The message box's result; -1 for
// the out-of-memory code, which shows the out-of-memory box instead.
int showMessage(HWND owner, MessageCode code, ...);
int showMessageWithArguments(HWND owner, MessageCode code, va_list arguments);

// The system-modal box without owner that needs no memory: its texts are
// loaded once by preloadMessageTexts, called at start.
void showOutOfMemory();
void preloadMessageTexts();

// Shows the message and ends the program with exit status -1.
void showMessageAndExit(HWND owner, MessageCode code);
