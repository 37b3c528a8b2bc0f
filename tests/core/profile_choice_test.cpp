/*
 * Checks how a stored profile selection becomes the one in use, along with the helpers around it
 * for names, paths, overrides and check frequencies. A selection is one string in three forms:
 * empty, a marker with or without a name behind it, or a bare profile name. The tests pass plain
 * values and fixed buffers, so what happens when a result does not fit is part of what they pin
 * down.
 */
#include "profile/profile_choice.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "profile/check_frequency.h"

namespace {

const std::string kMarker(1, kCurrentUserMarker);

// stored may be null, which means no value and is not the same as an empty one. The returned
// string is a copy, so it outlives the local buffer.
std::string chosen(const char* stored, const char* currentUser, const ItemArray* profiles) {
  char out[kProfileTextCapacity];
  chooseProfileSelection(stored, currentUser, profiles, out, sizeof out);
  return out;
}

}  // namespace

TEST(ProfileChoice, StoredSelectionAgainstTheProfilesThatExist) {
  ItemArray profiles(nullptr, 10, 10, {true, true, false});
  for (const char* name : {"user1", "Work", "default"}) profiles.addText(name);
  ItemArray none(nullptr, 10, 10, {true, true, false});
  std::string markedMissing = kMarker + "gone";
  struct Case {
    const char* stored;
    const char* currentUser;
    const ItemArray* profiles;
    std::string selection;
  } cases[] = {
      {nullptr, "user1", &profiles, kMarker + "user1"},  // no value: the current user
      {nullptr, nullptr, &none, ""},                     // no value, no current user: registry form
      {"", "user1", &profiles, ""},                      // "(None)" stays chosen
      {kMarker.c_str(), "Work", &profiles, kMarker + "Work"},
      {markedMissing.c_str(), "Work", &profiles, kMarker + "Work"},  // what follows the marker is ignored
      {kMarker.c_str(), nullptr, &profiles, ""},
      {"work", "user1", &profiles, "work"},              // found without regard to case
      {"stale", "user1", &profiles, kMarker + "user1"},  // a profile that no longer exists
      {"stale", nullptr, &profiles, ""},
      {"stale", "user1", nullptr, "stale"},  // no list: the name as it stands
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(absent)");
    EXPECT_EQ(chosen(c.stored, c.currentUser, c.profiles), c.selection);
  }
  // Only a bare name has to be looked up in the list; the other forms are settled without it, so
  // the profiles need not be read for them.
  EXPECT_FALSE(storedSelectionNeedsProfiles(nullptr));
  EXPECT_FALSE(storedSelectionNeedsProfiles(""));
  EXPECT_FALSE(storedSelectionNeedsProfiles(kMarker.c_str()));
  EXPECT_TRUE(storedSelectionNeedsProfiles("user1"));
}

// A name counts with its terminator: "user1" takes 5 + 1 = 6. The marked forms take a single byte
// even with a name behind the marker, because that name is replaced by the current user when the
// selection is chosen again.
TEST(ProfileChoice, SelectionsAreStoredInTheirShortForm) {
  EXPECT_EQ(storedSelectionLength(""), 1);
  EXPECT_EQ(storedSelectionLength("user1"), 6);
  EXPECT_EQ(storedSelectionLength(kMarker.c_str()), 1);
  EXPECT_EQ(storedSelectionLength((kMarker + "user1").c_str()), 1);
}

// A name behind the marker wins over the current user passed in, which serves only for the bare
// marker. An empty current user counts as none, so the result is null rather than an empty name.
TEST(ProfileChoice, NameOfASelection) {
  EXPECT_EQ(profileNameOfSelection("", "cur"), nullptr);
  EXPECT_EQ(profileNameOfSelection(nullptr, "cur"), nullptr);
  EXPECT_STREQ(profileNameOfSelection("user1", "cur"), "user1");
  EXPECT_STREQ(profileNameOfSelection((kMarker + "user1").c_str(), "cur"), "user1");
  EXPECT_STREQ(profileNameOfSelection(kMarker.c_str(), "cur"), "cur");
  EXPECT_EQ(profileNameOfSelection(kMarker.c_str(), nullptr), nullptr);
  EXPECT_EQ(profileNameOfSelection(kMarker.c_str(), ""), nullptr);
}

TEST(ProfileChoice, PathsStayWithinTheirBuffers) {
  char out[260];
  profileKeyName("Software\\Netscape\\Netscape Navigator\\Users", "user1", out, sizeof out);
  EXPECT_STREQ(out, "Software\\Netscape\\Netscape Navigator\\Users\\user1");
  std::string longName(300, 'n');
  profileKeyName("Software\\Netscape\\Netscape Navigator\\Users", longName.c_str(), out, sizeof out);
  // A key name that is too long is cut to what fits, unlike the prefs path below, which is
  // refused.
  EXPECT_EQ(strlen(out), 259u);

  EXPECT_TRUE(prefsPathOf("C:\\NS\\Users\\user1", out, sizeof out));
  EXPECT_STREQ(out, "C:\\NS\\Users\\user1\\prefs.js");
  // A backslash at the end of the root is not doubled.
  EXPECT_TRUE(prefsPathOf("C:\\NS\\", out, sizeof out));
  EXPECT_STREQ(out, "C:\\NS\\prefs.js");
  // A root that leaves no room for the whole name gives no path at all
  // rather than the name of another file.
  std::string longRoot = "C:\\" + std::string(250, 'r');
  // The root has 3 + 250 = 253 characters and "\prefs.js" adds 9. That makes 262, where 259 fit
  // beside the terminator.
  EXPECT_FALSE(prefsPathOf(longRoot.c_str(), out, sizeof out));
  // The buffer is emptied on failure, or it would still hold the path of the call before.
  EXPECT_STREQ(out, "");
}

// An empty or null override matches whatever was discovered, as it overrides nothing. Other paths
// are compared without regard to case.
TEST(ProfileChoice, OverridesEqualToDiscoveryAreNotKept) {
  EXPECT_TRUE(overrideMatchesDiscovery("", "C:\\NETSCAPE.EXE"));
  EXPECT_TRUE(overrideMatchesDiscovery(nullptr, nullptr));
  EXPECT_TRUE(overrideMatchesDiscovery("c:\\progra~1\\netscape.exe", "C:\\PROGRA~1\\NETSCAPE.EXE"));
  EXPECT_FALSE(overrideMatchesDiscovery("D:\\netscape.exe", "C:\\PROGRA~1\\NETSCAPE.EXE"));
  EXPECT_FALSE(overrideMatchesDiscovery("D:\\netscape.exe", ""));
}

// Numbers above 2, up to the largest, give CheckUnknown. On the way back CheckUnknown gives -1,
// which is none of the three valid numbers.
TEST(ProfileChoice, CheckFrequencyNumbers) {
  struct Case {
    uint32_t number;
    CheckFrequency frequency;
  } cases[] = {{0, CheckOncePerSession}, {1, CheckEveryTime}, {2, CheckNever},
               {3, CheckUnknown},        {7, CheckUnknown},   {0xFFFFFFFFu, CheckUnknown}};
  for (const Case& c : cases) EXPECT_EQ(checkFrequencyFromNumber(c.number), c.frequency) << c.number;
  EXPECT_EQ(checkFrequencyNumber(CheckNever), 2);
  EXPECT_EQ(checkFrequencyNumber(CheckEveryTime), 1);
  EXPECT_EQ(checkFrequencyNumber(CheckOncePerSession), 0);
  EXPECT_EQ(checkFrequencyNumber(CheckUnknown), -1);
}
