/*
 * Checks two table-driven rules about profile selections: the position a selection takes in the
 * list of choices, and whether the dialog's selection means the same profile as the stored one. A
 * selection is a plain string: empty for none, a leading marker for the current user, otherwise a
 * profile name. Each row runs under a trace of its input, so a failure tells which row broke.
 */
#include "profile/preferences_choices.h"

#include <gtest/gtest.h>

#include <string>

#include "profile/profile_choice.h"

namespace {

const std::string kMarker(1, kCurrentUserMarker);

// With profiles present, 0 is the empty selection and 1 the current user, so names start at 2 and
// "Work", third in order, stands at 4.
TEST(PreferencesChoices, PositionOfTheSelectionInUse) {
  ItemArray profiles(nullptr, 10, 10, {true, true, false});
  for (const char* name : {"user1", "Work", "default"}) profiles.addText(name);
  ItemArray none(nullptr, 10, 10, {true, true, false});
  std::string current = kMarker + "Work";
  const struct {
    const char* selection;
    const ItemArray* profiles;
    int32_t position;
  } cases[] = {
      {"", &profiles, 0},
      {kMarker.c_str(), &profiles, 1},
      {current.c_str(), &profiles, 1},
      // Sorted without regard to case: default, user1, Work.
      {"default", &profiles, 2},
      {"USER1", &profiles, 3},
      {"Work", &profiles, 4},
      {"gone", &profiles, 1},
      // Without profiles only "(None)" is listed.
      {"Work", &none, 0},
      {current.c_str(), nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selection);
    EXPECT_EQ(profilePositionOf(c.selection, c.profiles), c.position);
  }
}

// A bare marker in the dialog is resolved through currentUser before the comparison, which ignores
// case.
TEST(PreferencesChoices, SameProfileComparesTheProfilesMeant) {
  std::string currentWork = kMarker + "Work";
  std::string currentOther = kMarker + "Other";
  const struct {
    const char* dialog;
    const char* store;
    const char* currentUser;
    bool same;
  } cases[] = {
      {"", "", "Work", true},
      // Keeping "(Current)" is no change while the current user stays.
      {kMarker.c_str(), currentWork.c_str(), "Work", true},
      {kMarker.c_str(), currentWork.c_str(), "work", true},
      {kMarker.c_str(), currentOther.c_str(), "Work", false},
      {"Work", currentWork.c_str(), "Work", true},
      {"user1", currentWork.c_str(), "Work", false},
      {"", currentWork.c_str(), "Work", false},
      {kMarker.c_str(), "", "Work", false},
      // A current user that does not exist is loaded as the registry form.
      {kMarker.c_str(), "", nullptr, true},
      {"user1", "USER1", nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + " / " + c.store);
    EXPECT_EQ(isSameProfile(c.dialog, c.store, c.currentUser), c.same);
  }
}

}  // namespace
