#pragma once

#include "base/message_code.h"

class DocumentStore;

// Opens cached documents in Netscape Navigator: a running browser gets the
// URL over DDE and its window is brought to the front; otherwise the
// browser is started with the store's profile and the URL. Around both,
// the offline questions (messages 790 and 791, each answered once per run;
// 791 only when there is a browser to start and a setting to change, and
// 792 once when the setting cannot be changed) and the suspension of
// automatic dialling. Questions are owned by the main window. UI thread
// only.

// 0 (also when the user cancels a question), kBrowserLaunchFailed (no
// question asked when there is no browser program), kBrowserDdeFailed,
// kAddressTooLongCopied or kAddressTooLong (a URL too long for a DDE item
// goes to the clipboard instead), or -1 when memory runs out.
MessageCode openInBrowser(DocumentStore* store, const char* url, bool activate);
// Starts the browser (the program's or discovery's path, else the bare
// "netscape.exe") without waiting for it: 0, kBrowserLaunchFailed or -1.
MessageCode launchBrowser(const DocumentStore& store, const char* url);

// The program's last step: the DDE client ends and a suspended dialling
// setting is restored, whether or not its countdown has run out.
void endBrowserLink();
