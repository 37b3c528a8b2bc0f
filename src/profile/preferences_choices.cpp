#include "profile/preferences_choices.h"

#include "format/string_helpers.h"
#include "profile/profile_choice.h"

int32_t profilePositionOf(const char* selection, const ItemArray* profiles) {
  if (!profiles || profiles->count() == 0 || !selection || !*selection) return kProfilePositionNone;
  if (isCurrentUserSelection(selection)) return kProfilePositionCurrent;
  int32_t index = 0;
  if (!profiles->findKey(selection, &index)) return kProfilePositionCurrent;
  return index + kProfilePositionFirstName;
}

bool isSameProfile(const char* a, const char* b, const char* currentUser) {
  const char* first = profileNameOfSelection(a, currentUser);
  const char* second = profileNameOfSelection(b, currentUser);
  // Without a name both are the registry form (a current user that does
  // not exist is loaded as the registry form too).
  if (!first || !second) return !first && !second;
  return compareNoCase(first, second) == 0;
}
