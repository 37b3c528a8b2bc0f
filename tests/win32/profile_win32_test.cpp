/*
 * Runs profile discovery against a registry sandbox and a scratch folder. A test lays down
 * registry values and prefs.js files through the fixture, calls the discovery functions, and
 * compares both their answers and what they leave in the registry or on disk. The selection string
 * decides where an answer comes from: an empty one reads Netscape's registry keys, while a profile
 * name or the current-user marker reads that profile's prefs.js. The program's own key holds the
 * stored selection and the overrides, and several tests check when such a value is written, kept
 * or dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings_registry_win32.h"
#include "extract/file_helpers.h"
#include "netscape_profiles_win32.h"
#include "profile/profile_discovery.h"
#include "registry_sandbox_win32.h"
#include "test_paths.h"

namespace {

constexpr const char* kUsersKey = "Software\\Netscape\\Netscape Navigator\\Users";
constexpr const char* kCacheKey = "Software\\Netscape\\Netscape Navigator\\Cache";
constexpr const char* kMainKey = "Software\\Netscape\\Netscape Navigator\\Main";
constexpr const char* kAppPathsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\netscape.exe";
// On its own or followed by the current user's name, the marker selects the current user; the
// tests expect the same cache directory from both spellings.
const std::string kMarker(1, kCurrentUserMarker);

class ProfileTest : public ::testing::Test {
 protected:
  // A profile whose root directory holds a copy of the prefs.js fixture
  // `prefsFixture` (none when empty).
  std::string addProfile(const char* name, const char* prefsFixture) {
    return addNetscapeProfile(registry_, folder_, name,
                              *prefsFixture ? readTestFile(prefsFixturePath(prefsFixture)) : "");
  }
  static std::string prefsFixturePath(const char* name) { return joinPath(testDataPath("prefs"), name); }
  void setCurrentUser(const char* name) { setNetscapeCurrentUser(registry_, name); }
  void storeProgramValue(const char* name, const char* value) {
    registry_.setString(RegistryRoot::CurrentUser, kProgramKey, name, value);
  }
  // The result is the raw stored data, so a string written with its terminating zero shows that
  // zero: "user1" reads back as six characters. A value that does not exist reads as "<absent>".
  std::string programValue(const char* name, DWORD* type = nullptr) const {
    return registry_.value(RegistryRoot::CurrentUser, kProgramKey, name, type);
  }
  std::string selection() {
    ProfileText out;
    getProfileSelection(out);
    return out;
  }
  // Also checks that the return value and the buffer agree: success must give some text and
  // failure must leave it empty. Tests can therefore compare with "" to mean that nothing was
  // found.
  std::string cacheDirectory(const std::string& selection) {
    ProfileText out;
    bool found = getCacheDirectory(selection.c_str(), out);
    EXPECT_EQ(found, out[0] != 0);
    return out;
  }

  RegistrySandbox registry_;
  std::string folder_ = makeScratchFolder();
};

}  // namespace

TEST_F(ProfileTest, NoBrowserGivesTheRegistryFormWithNothingFound) {
  EXPECT_EQ(selection(), "");
  EXPECT_EQ(cacheDirectory(""), "");
  EXPECT_EQ(readCheckFrequency(""), CheckUnknown);
  ProfileText path;
  EXPECT_FALSE(getBrowserPath(path));
  ItemArray* profiles = listNetscapeProfiles();
  ASSERT_NE(profiles, nullptr);
  EXPECT_EQ(profiles->count(), 0);
  delete profiles;
  // Without Netscape's Main key nothing is created.
  writeCheckFrequency("", CheckNever);
  EXPECT_FALSE(registry_.hasKey(RegistryRoot::CurrentUser, kMainKey));
  // The pointer starts as a non-null dummy, so finding null afterwards proves that a failed open
  // clears it. The other outputs are optional and passed as null.
  char* text = reinterpret_cast<char*>(1);
  EXPECT_EQ(openProfilePrefs(kMarker.c_str(), &text, nullptr, nullptr, nullptr), kProfileNotValid);
  EXPECT_EQ(text, nullptr);
}

TEST_F(ProfileTest, OneProfileIsTheCurrentUserWithItsPrefs) {
  std::string root = addProfile("user1", "present_crlf.js");
  setCurrentUser("user1");
  EXPECT_EQ(selection(), kMarker + "user1");
  EXPECT_EQ(cacheDirectory(kMarker + "user1"), "D:\\Web\\Cache");
  // The marker alone has to be resolved through the current user set above, since it carries no
  // name.
  EXPECT_EQ(cacheDirectory(kMarker), "D:\\Web\\Cache");
  EXPECT_EQ(readCheckFrequency((kMarker + "user1").c_str()), CheckEveryTime);

  char* text = nullptr;
  int32_t length = 0;
  ProfileText rootOut, prefsPath;
  ASSERT_EQ(openProfilePrefs("user1", &text, &length, rootOut, prefsPath), kSuccess);
  // Built from the returned length rather than up to the first zero, so a wrong length fails the
  // comparison too.
  EXPECT_EQ(std::string(text, static_cast<size_t>(length)), readTestFile(prefsFixturePath("present_crlf.js")));
  EXPECT_EQ(rootOut, root);
  EXPECT_EQ(prefsPath, joinPath(root, "prefs.js"));
  releaseFileText(text);

  // Comparing the whole file with a fixture shows that only the setting changed and that the other
  // lines and the line ends survived. No zvs.tmp may remain beside prefs.js afterwards.
  writeCheckFrequency(kMarker.c_str(), CheckNever);
  EXPECT_EQ(readTestFile(joinPath(root, "prefs.js")), readTestFile(prefsFixturePath("present_crlf.never.js")));
  EXPECT_EQ(readCheckFrequency("user1"), CheckNever);
  EXPECT_FALSE(isFile(joinPath(root, "zvs.tmp").c_str()));
  // CheckUnknown is not a setting that can be stored: the write is ignored and the earlier
  // CheckNever still reads back.
  writeCheckFrequency("user1", CheckUnknown);
  EXPECT_EQ(readCheckFrequency("user1"), CheckNever);
}

TEST_F(ProfileTest, MissingSettingIsAddedAsTheFirstLine) {
  std::string root = addProfile("user1", "absent_lf.js");
  // Without the settings in prefs.js the defaults apply: check once per session, and a "cache"
  // folder under the profile's root.
  EXPECT_EQ(readCheckFrequency("user1"), CheckOncePerSession);
  EXPECT_EQ(cacheDirectory("user1"), root + "\\cache");
  writeCheckFrequency("user1", CheckNever);
  EXPECT_EQ(readTestFile(joinPath(root, "prefs.js")), readTestFile(prefsFixturePath("absent_lf.never.js")));
}

TEST_F(ProfileTest, SeveralProfilesAndTheStoredSelection) {
  addProfile("user1", "present_lf.js");
  addProfile("Work", "absent_crlf.js");
  addProfile("default", "");
  setCurrentUser("Work");
  ItemArray* profiles = listNetscapeProfiles();
  ASSERT_NE(profiles, nullptr);
  ASSERT_EQ(profiles->count(), 3);
  // The order ignores letter case and the order of creation. A plain byte comparison would put
  // "Work" first, because capital letters sort before small ones.
  EXPECT_STREQ(profiles->at(0)->name(), "default");
  EXPECT_STREQ(profiles->at(1)->name(), "user1");
  EXPECT_STREQ(profiles->at(2)->name(), "Work");
  delete profiles;

  // No value, or the name of a profile that does not exist, falls back to the current user,
  // "Work". An existing name is kept, and a stored empty string stays empty, as it chooses the
  // registry form. In the last entry the hex escape ends only because "w" is not a hex digit; a
  // name starting with a to f would be swallowed by it.
  struct Case {
    const char* stored;  // null: no value
    std::string selection;
  } cases[] = {
      {nullptr, kMarker + "Work"},        {"user1", "user1"}, {"stale", kMarker + "Work"}, {"", ""},
      {"\x01whatever", kMarker + "Work"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    RegistryKey program;
    ASSERT_TRUE(program.create(RegistryRoot::CurrentUser, kProgramKey, KEY_SET_VALUE));
    if (c.stored) {
      program.writeString("UserProfile", c.stored);
    } else {
      // Removes the value instead of writing an empty one, because the two mean different things
      // in the table above.
      program.deleteValue("UserProfile");
    }
    EXPECT_EQ(selection(), c.selection);
  }
  // A profile without prefs.js is not usable.
  EXPECT_EQ(readCheckFrequency("default"), CheckUnknown);
  EXPECT_EQ(cacheDirectory("default"), "");
}

TEST_F(ProfileTest, SelectionIsStoredInItsShortForm) {
  addProfile("user1", "present_lf.js");
  setCurrentUser("user1");
  DWORD type = 0;
  storeProfileSelection((kMarker + "user1").c_str());
  // The current user is stored as the marker alone, without the name, so the selection follows a
  // later change of user. The data is that single byte with no terminating zero, unlike the six
  // bytes stored for "user1".
  EXPECT_EQ(programValue("UserProfile", &type), kMarker);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(selection(), kMarker + "user1");
  storeProfileSelection("user1");
  EXPECT_EQ(programValue("UserProfile"), std::string("user1", 6));
  storeProfileSelection("");
  EXPECT_EQ(programValue("UserProfile"), std::string(1, '\0'));
  EXPECT_EQ(selection(), "");
}

TEST_F(ProfileTest, StaleRootDirectoryMakesTheProfileUnusable) {
  registry_.setString(RegistryRoot::LocalMachine, (std::string(kUsersKey) + "\\gone").c_str(), "DirRoot",
                      joinPath(folder_, "no such folder").c_str());
  setCurrentUser("gone");
  // The selection still names the profile; only using it fails, because its root directory does
  // not exist.
  EXPECT_EQ(selection(), kMarker + "gone");
  EXPECT_EQ(cacheDirectory(kMarker), "");
  EXPECT_EQ(readCheckFrequency(kMarker.c_str()), CheckUnknown);
  ProfileText root, path;
  // Null is accepted for the text and the length, and the two path buffers must come back empty on
  // failure.
  EXPECT_EQ(openProfilePrefs("gone", nullptr, nullptr, root, path), kProfileNotValid);
  EXPECT_STREQ(root, "");
  EXPECT_STREQ(path, "");
}

TEST_F(ProfileTest, RegistryFormCacheAndCheckServer) {
  registry_.setString(RegistryRoot::CurrentUser, kCacheKey, "Cache Dir", "C:\\Netscape\\Cache");
  EXPECT_EQ(cacheDirectory(""), "C:\\Netscape\\Cache");
  // In the registry form the program's own "Cache" value wins over Netscape's "Cache Dir".
  storeProgramValue("Cache", "E:\\Mine");
  EXPECT_EQ(cacheDirectory(""), "E:\\Mine");
  // With a profile the program's own "Cache" does not apply.
  std::string root = addProfile("user1", "absent_crlf.js");
  EXPECT_EQ(cacheDirectory("user1"), root + "\\cache");

  // The number decides, not the registry type: four bytes holding 2 mean CheckNever as REG_DWORD
  // and as REG_BINARY alike. A number outside 0 to 2, such as 7, gives CheckUnknown.
  struct Case {
    DWORD type;
    DWORD value;
    DWORD length;
    CheckFrequency frequency;
  } cases[] = {
      {REG_DWORD, 0, 4, CheckOncePerSession}, {REG_DWORD, 1, 4, CheckEveryTime}, {REG_DWORD, 2, 4, CheckNever},
      {REG_DWORD, 7, 4, CheckUnknown},        {REG_BINARY, 2, 4, CheckNever},
  };
  for (const Case& c : cases) {
    registry_.setBytes(RegistryRoot::CurrentUser, kMainKey, "Check Server", c.type, &c.value, c.length);
    EXPECT_EQ(readCheckFrequency(""), c.frequency) << c.value;
  }
  // Eight bytes are rejected for their length, although the first four alone would read as 2,
  // CheckNever.
  const DWORD longer[2] = {2, 0};
  registry_.setBytes(RegistryRoot::CurrentUser, kMainKey, "Check Server", REG_BINARY, longer, sizeof longer);
  EXPECT_EQ(readCheckFrequency(""), CheckUnknown);

  writeCheckFrequency("", CheckUnknown);
  EXPECT_EQ(readCheckFrequency(""), CheckUnknown);
  writeCheckFrequency("", CheckEveryTime);
  DWORD type = 0;
  // The write replaces the eight-byte binary value with a four-byte REG_DWORD; 1 is stored with
  // its low byte first.
  EXPECT_EQ(registry_.value(RegistryRoot::CurrentUser, kMainKey, "Check Server", &type), std::string("\1\0\0\0", 4));
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(readCheckFrequency(""), CheckEveryTime);
}

TEST_F(ProfileTest, OverridesEqualToWhatDiscoveryFindsAreRemoved) {
  std::string browser = joinPath(folder_, "netscape.exe");
  ASSERT_TRUE(writeTestFile(browser, "MZ"));
  registry_.setString(RegistryRoot::LocalMachine, kAppPathsKey, "", browser.c_str());
  ProfileText path;
  ASSERT_TRUE(defaultBrowserPath(path));
  EXPECT_EQ(path, browser);

  storeBrowserPath("D:\\Other\\netscape.exe");
  // The path has 21 characters, and the terminating zero makes 22.
  EXPECT_EQ(programValue("Browser"), std::string("D:\\Other\\netscape.exe", 22));
  EXPECT_TRUE(getBrowserPath(path));
  EXPECT_STREQ(path, "D:\\Other\\netscape.exe");
  // The same program in another letter case (and so the same short form).
  std::string sameProgram = browser;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold.
  for (char& c : sameProgram) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  storeBrowserPath(sameProgram.c_str());
  EXPECT_EQ(programValue("Browser"), "<absent>");
  storeBrowserPath("D:\\Other\\netscape.exe");
  // Storing an empty path drops the override, and the lookup then falls back to the browser
  // registered under App Paths.
  storeBrowserPath("");
  EXPECT_EQ(programValue("Browser"), "<absent>");
  EXPECT_TRUE(getBrowserPath(path));
  EXPECT_EQ(path, browser);

  registry_.setString(RegistryRoot::CurrentUser, kCacheKey, "Cache Dir", folder_.c_str());
  storeCacheDirectory("E:\\Mine");
  EXPECT_EQ(programValue("Cache"), std::string("E:\\Mine", 8));
  // Matches the "Cache Dir" that discovery finds by itself, so the override is deleted rather than
  // stored.
  storeCacheDirectory(folder_.c_str());
  EXPECT_EQ(programValue("Cache"), "<absent>");
}

TEST_F(ProfileTest, ReadOnlyPrefsAreLeftAsTheyWere) {
  std::string root = addProfile("user1", "present_lf.js");
  std::string prefs = joinPath(root, "prefs.js");
  // Must succeed, or the write below would simply go through and the test would fail for the wrong
  // reason.
  ASSERT_TRUE(SetFileAttributesA(prefs.c_str(), FILE_ATTRIBUTE_READONLY));
  writeCheckFrequency("user1", CheckNever);
  // Cleared again at once, since Windows refuses to delete a file that is marked read-only.
  SetFileAttributesA(prefs.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(readTestFile(prefs), readTestFile(prefsFixturePath("present_lf.js")));
  EXPECT_FALSE(isFile(joinPath(root, "zvs.tmp").c_str()));
}
