#pragma once
#include <stdint.h>

#include "base/item_array.h"

// The decisions of the Preferences dialog that need no window.

// The profile list of the dialog: position 0 "(None)" (the registry form),
// then, only when Netscape has profiles, 1 "(Current)" and the sorted names
// from position 2.
constexpr int32_t kProfilePositionNone = 0;
constexpr int32_t kProfilePositionCurrent = 1;
constexpr int32_t kProfilePositionFirstName = 2;

// The position of the selection in use: 0 for the empty text, 1 for
// Netscape's current user, a name's place + 2, and 1 again for a name that
// is no longer listed. Without profiles (none or an empty list) always 0.
int32_t profilePositionOf(const char* selection, const ItemArray* profiles);

// Whether two ProfileSelections name the same profile: both the registry
// form, or the same profile name without regard to case, where the marker
// alone stands for Netscape's current user `currentUser` (null for none).
// The dialog forms "(Current)" as the marker alone and the store holds it
// with the name resolved: keeping "(Current)" is then no change.
bool isSameProfile(const char* a, const char* b, const char* currentUser);
