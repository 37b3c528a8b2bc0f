/*
 * Turns stored registry text into a profile selection, and a selection into the name, key and path
 * that lead to the profile. A selection's first byte steers the flow: NUL means no profile, the
 * marker the current user, anything else a profile name. The functions keep no state and write
 * into buffers whose size the caller gives.
 */
#include "profile/profile_choice.h"

#include <string.h>

#include "format/string_helpers.h"

namespace {

// Needs room for the marker and a NUL, so chooseProfileSelection turns away capacities below 2
// first.
void chooseCurrentUser(const char* currentUser, char* out, int32_t capacity) {
  if (!currentUser) {
    out[0] = 0;
    return;
  }
  out[0] = kCurrentUserMarker;
  copyBounded(out + 1, currentUser, capacity - 1);
}

// Appends `tail` within the buffer; the text stays cut to capacity - 1.
void appendBounded(char* out, const char* tail, int32_t capacity) {
  int32_t used = static_cast<int32_t>(strlen(out));
  copyBounded(out + used, tail, capacity - used);
}

}  // namespace

bool storedSelectionNeedsProfiles(const char* stored) { return stored && *stored && !isCurrentUserSelection(stored); }

void chooseProfileSelection(const char* stored, const char* currentUser, const ItemArray* profiles, char* out,
                            int32_t capacity) {
  if (capacity < 2) {
    if (capacity == 1) out[0] = 0;
    return;
  }
  // Tested before the fallback at the end, which would turn a chosen "no profile" into the current
  // user.
  if (stored && !*stored) {
    out[0] = 0;
    return;
  }
  if (storedSelectionNeedsProfiles(stored)) {
    int32_t index;
    if (!profiles) {
      copyBounded(out, stored, capacity);
      return;
    }
    if (profiles->findKey(stored, &index)) {
      copyBounded(out, stored, capacity);
      return;
    }
  }
  chooseCurrentUser(currentUser, out, capacity);
}

int32_t storedSelectionLength(const char* selection) {
  if (isCurrentUserSelection(selection)) return 1;
  return selection ? static_cast<int32_t>(strlen(selection)) + 1 : 1;
}

const char* profileNameOfSelection(const char* selection, const char* currentUser) {
  if (!selection || !*selection) return nullptr;
  if (!isCurrentUserSelection(selection)) return selection;
  // The result points into an argument and lives no longer than it.
  if (selection[1]) return selection + 1;
  return currentUser && *currentUser ? currentUser : nullptr;
}

void profileKeyName(const char* usersKey, const char* profileName, char* out, int32_t capacity) {
  if (capacity <= 0) return;
  copyBounded(out, usersKey, capacity);
  appendBounded(out, "\\", capacity);
  appendBounded(out, profileName, capacity);
}

bool prefsPathOf(const char* rootDirectory, char* out, int32_t capacity) {
  if (capacity <= 0) return false;
  out[0] = 0;
  const char kName[] = "prefs.js";
  // sizeof counts the NUL, so the name takes 9 bytes and the backslash 1: with capacity 260 a root
  // of 250 characters fits, one of 251 is refused.
  if (!rootDirectory || strlen(rootDirectory) + 1 + sizeof kName > static_cast<size_t>(capacity)) return false;
  copyBounded(out, rootDirectory, capacity);
  appendBackslash(out, capacity);
  appendBounded(out, kName, capacity);
  return true;
}

bool overrideMatchesDiscovery(const char* overrideValue, const char* discovered) {
  if (!overrideValue || !*overrideValue) return true;
  return discovered && *discovered && compareNoCase(overrideValue, discovered) == 0;
}
