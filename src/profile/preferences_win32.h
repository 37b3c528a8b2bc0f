#pragma once
#include <windows.h>

// The Preferences dialog (template 45): the browser program, the Netscape
// user profile, the cache directory (only without a profile) and the two
// options of the offline adjustment. Nothing is stored before OK has
// validated the choice (browser first, then the directory); then the
// registry values are written in the order profile, cache directory,
// browser, and the Settings flags last.

// Runs the dialog modally over `owner`. True when it ended with OK and the
// cache directory differs from the one the store shows: the caller
// reloads the cache.
bool showPreferences(HWND owner);
