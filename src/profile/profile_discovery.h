#pragma once
#include <stdint.h>

#include "base/item_array.h"
#include "base/message_code.h"
#include "profile/check_frequency.h"
#include "profile/profile_choice.h"

// Where Netscape Navigator, its user profile and that profile's cache are,
// from Netscape's registry keys and the profile's prefs.js, with the user's
// overrides kept in the program's key ("Browser", "UserProfile", "Cache").
// Every call reads the registry and prefs.js afresh. Texts are at most 259
// characters and a NUL. Implemented over the Win32 registry.

using ProfileText = char[kProfileTextCapacity];

// netscape.exe on the system's search path, else the path registered under
// App Paths. True when a path was found.
bool defaultBrowserPath(ProfileText& out);
// The "Browser" override, else defaultBrowserPath.
bool getBrowserPath(ProfileText& out);
// Stores the override, or removes it when the path is empty or names (in
// short form) the program that discovery finds anyway.
void storeBrowserPath(const char* path);

// Netscape's current user profile, or null.
const char* currentNetscapeUser(ProfileText& out);
// A new sorted list (owning, without regard to case) of the profile names,
// empty without profiles; null when it cannot be built.
ItemArray* listNetscapeProfiles();

// The ProfileSelection in use (see chooseProfileSelection).
const char* getProfileSelection(ProfileText& out);
void storeProfileSelection(const char* selection);

// Reads the prefs.js of the selected profile: the whole text (released with
// releaseFileText) and its length in bytes, and when asked its root
// directory and the file's path. 0, or kProfileNotValid with the outputs
// emptied.
MessageCode openProfilePrefs(const char* selection, char** text, int32_t* length, char* rootDirectory, char* prefsPath);

// The profile's cache directory (Netscape's "Cache Dir" for the registry
// form). Not validated here.
bool profileCacheDirectory(const char* selection, ProfileText& out);
// As profileCacheDirectory, except that the registry form prefers the
// program's own "Cache" value.
bool getCacheDirectory(const char* selection, ProfileText& out);
void storeCacheDirectory(const char* directory);

CheckFrequency readCheckFrequency(const char* selection);
// Writes CheckNever, CheckEveryTime or CheckOncePerSession; anything else,
// a missing key or an unusable profile does nothing. prefs.js is replaced
// as a whole, so that it is never left half written.
void writeCheckFrequency(const char* selection, CheckFrequency frequency);
