#pragma once
#include <stdint.h>

#include "base/item_array.h"

// The decisions of profile discovery, given what the registry said. The
// registry side (profile_registry_win32.cpp) reads the values and hands them
// in; nothing here touches the system.

// A ProfileSelection names the browser profile in use: the empty text for
// Netscape's registry form (no profile), kCurrentUserMarker alone or followed
// by a name for Netscape's current user, any other text a profile name.
constexpr char kCurrentUserMarker = '\x01';
constexpr int32_t kProfileTextCapacity = 260;

inline bool isCurrentUserSelection(const char* selection) { return selection && selection[0] == kCurrentUserMarker; }

// The selection a stored "UserProfile" value gives: `stored` is null when the
// value is absent (or not a string). `currentUser` is Netscape's current user
// or null; `profiles` the sorted profile names, or null when they could not
// be listed (a stored name is then used as it stands). An absent value, the
// marker, or a name that no longer exists mean the current user (empty
// without one); a stored empty text stays the registry form.
void chooseProfileSelection(const char* stored, const char* currentUser, const ItemArray* profiles, char* out,
                            int32_t capacity);
// Whether chooseProfileSelection needs the profile names for this value.
bool storedSelectionNeedsProfiles(const char* stored);

// The bytes of "UserProfile" that store a selection: the marker alone
// without a NUL for the current user, otherwise the text with its NUL.
int32_t storedSelectionLength(const char* selection);

// The profile name a selection refers to, or null: a marked selection names
// the rest of its text, or the current user when nothing follows.
const char* profileNameOfSelection(const char* selection, const char* currentUser);

// The key of a profile below the Users key, cut to 259 characters.
void profileKeyName(const char* usersKey, const char* profileName, char* out, int32_t capacity);
// The root directory, a backslash when needed, and "prefs.js". False (and
// the empty text) when the whole path does not fit: a cut path would name
// another file, which the program might then rewrite.
bool prefsPathOf(const char* rootDirectory, char* out, int32_t capacity);

// Whether an override of a discovered value ("Browser", "Cache") is to be
// removed: when it is empty, or equal without regard to case to the value
// that discovery finds (both in their short forms, as the caller gives them).
bool overrideMatchesDiscovery(const char* overrideValue, const char* discovered);
