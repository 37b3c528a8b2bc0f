#pragma once
#include <windows.h>
#include <ddeml.h>

// The DDE client that talks to Netscape Navigator (service "NETSCAPE"):
// one client-only instance of the UI thread, made on first use with the
// string handles of the service and its four topics, and kept until the
// program ends. Every request has a conversation of its own.

enum class BrowserTopic { Version, Activate, GetWindowInfo, OpenUrl };

// True when the instance and its five string handles exist; a failed
// attempt leaves none, and the next use tries again.
bool ensureDde();
// One conversation on the topic with one request for the item (CF_TEXT,
// 3 seconds at most). True when the conversation could be opened, whether
// or not the request returned data. The reply goes to *data when asked for
// (null when there was none; the caller frees it with DdeFreeDataHandle),
// otherwise it is freed.
bool ddeRequest(BrowserTopic topic, const char* item, HDDEDATA* data);
// True when Netscape answers on WWW_Version.
bool isBrowserRunning();
// Ends the instance (and with it its string handles).
void closeDde();
