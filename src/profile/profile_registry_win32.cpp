/*
 * Connects the profile decisions and the prefs.js text functions to the registry and the disk. An
 * empty or null selection is served from Netscape's own keys under the current user; any other
 * goes through openProfilePrefs, which finds the profile's root under the local machine's Users
 * key and loads its prefs.js. The program's overrides are read ahead of discovery, and on storing
 * are compared with it. No state is kept between calls, so a change made outside shows at the next
 * call.
 */
#include <windows.h>

#include <string.h>

#include <new>

#include "app/settings_registry_win32.h"
#include "extract/file_helpers.h"
#include "format/string_helpers.h"
#include "profile/file_replacement.h"
#include "profile/prefs_file.h"
#include "profile/profile_discovery.h"

namespace {

constexpr const char* kBrowserValue = "Browser";
constexpr const char* kProfileValue = "UserProfile";
constexpr const char* kCacheValue = "Cache";
constexpr const char* kAppPathsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths";
constexpr const char* kUsersKey = "Software\\Netscape\\Netscape Navigator\\Users";
constexpr const char* kNetscapeCacheKey = "Software\\Netscape\\Netscape Navigator\\Cache";
constexpr const char* kNetscapeMainKey = "Software\\Netscape\\Netscape Navigator\\Main";
constexpr const char* kCheckServerValue = "Check Server";

bool readProgramString(const char* name, ProfileText& out) {
  RegistryKey key;
  out[0] = 0;
  return key.open(RegistryRoot::CurrentUser, kProgramKey, KEY_QUERY_VALUE) && key.readString(name, out, sizeof out);
}

// The short (8.3) form of an existing path, else the path as given.
void shortFormOf(const char* path, ProfileText& out) {
  // The call returns 0 on failure, such as for a path that does not exist, and the size it needs
  // when the buffer is too small. In both cases the given path is copied instead.
  DWORD length = GetShortPathNameA(path, out, sizeof out);
  if (length == 0 || length >= sizeof out) copyBounded(out, path, sizeof out);
}

// Writes an override, or removes it when it is empty or equal to what
// discovery finds by itself, so that a moved installation is followed.
void storeOverride(const char* name, const char* value, bool discovered, const ProfileText& discovery) {
  bool keep = value && *value;
  if (keep && discovered) {
    // A long path and its 8.3 spelling name the same file but differ as text, so both sides are
    // shortened before they are compared. The registry still receives the value as it was given.
    ProfileText valueShort, discoveryShort;
    shortFormOf(value, valueShort);
    shortFormOf(discovery, discoveryShort);
    keep = !overrideMatchesDiscovery(valueShort, discoveryShort);
  }
  RegistryKey key;
  if (!key.create(RegistryRoot::CurrentUser, kProgramKey, KEY_SET_VALUE)) return;
  if (keep) {
    key.writeString(name, value);
  } else {
    key.deleteValue(name);
  }
}

}  // namespace

bool defaultBrowserPath(ProfileText& out) {
  out[0] = 0;
  // A result that fits is returned as its length without the NUL, at most 259; a longer one as the
  // size needed, 260 or more. The second case counts as not found, and the registered path is
  // tried.
  DWORD found = SearchPathA(nullptr, "netscape.exe", nullptr, sizeof out, out, nullptr);
  if (found == 0 || found >= sizeof out) {
    out[0] = 0;
    RegistryKey appPaths;
    LONG size = sizeof out;
    // RegQueryValueA reads the default value of the subkey "netscape.exe"; size goes in as the
    // buffer's bytes and comes back as the bytes stored.
    if (!appPaths.open(RegistryRoot::LocalMachine, kAppPathsKey, KEY_QUERY_VALUE) ||
        RegQueryValueA(appPaths.get(), "netscape.exe", out, &size) != ERROR_SUCCESS) {
      out[0] = 0;
    }
    out[sizeof out - 1] = 0;
  }
  return out[0] != 0;
}

bool getBrowserPath(ProfileText& out) {
  if (readProgramString(kBrowserValue, out) && out[0]) return true;
  return defaultBrowserPath(out);
}

void storeBrowserPath(const char* path) {
  ProfileText discovery;
  // With an empty path the search is skipped and discovery stays unset; storeOverride reads it
  // only when discovered is true.
  bool discovered = path && *path && defaultBrowserPath(discovery);
  storeOverride(kBrowserValue, path, discovered, discovery);
}

const char* currentNetscapeUser(ProfileText& out) {
  RegistryKey users;
  out[0] = 0;
  if (!users.open(RegistryRoot::LocalMachine, kUsersKey, KEY_QUERY_VALUE)) return nullptr;
  return users.readString("CurrentUser", out, sizeof out) && out[0] ? out : nullptr;
}

ItemArray* listNetscapeProfiles() {
  ItemArray* names = new (std::nothrow) ItemArray(nullptr, 10, 10, {true, true, false});
  if (!names) return nullptr;
  if (names->status() != 0) {
    delete names;
    return nullptr;
  }
  RegistryKey users;
  // No Users key gives an empty list, not null: chooseProfileSelection then drops a stored name
  // for the current user, while null would make it keep the name.
  if (!users.open(RegistryRoot::LocalMachine, kUsersKey, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE)) return names;
  ProfileText name;
  for (DWORD index = 0;; ++index) {
    // Set again on each pass because the call overwrites it with the length of the name found.
    // After a name of 4 characters, a longer one would no longer fit and would end the loop early.
    DWORD length = sizeof name;
    if (RegEnumKeyExA(users.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    // A partial list would make an existing profile look deleted, so a failed add discards the
    // whole list.
    if (names->addText(name) < 0) {
      delete names;
      return nullptr;
    }
  }
  return names;
}

const char* getProfileSelection(ProfileText& out) {
  ProfileText stored;
  bool present = readProgramString(kProfileValue, stored);
  ProfileText current;
  const char* currentUser = currentNetscapeUser(current);
  // The subkeys are enumerated only for a stored profile name; for the other forms the list stays
  // null and is not consulted.
  ItemArray* profiles = present && storedSelectionNeedsProfiles(stored) ? listNetscapeProfiles() : nullptr;
  chooseProfileSelection(present ? stored : nullptr, currentUser, profiles, out, sizeof out);
  delete profiles;
  return out;
}

void storeProfileSelection(const char* selection) {
  // Null is stored as an empty text of one NUL byte, which reads back as the registry form, unlike
  // an absent value, which means the current user.
  if (!selection) selection = "";
  RegistryKey key;
  if (!key.create(RegistryRoot::CurrentUser, kProgramKey, KEY_SET_VALUE)) return;
  // The current user is stored as the marker alone, without its NUL, so
  // that a renamed current user is followed.
  key.writeBytes(kProfileValue, REG_SZ, selection, storedSelectionLength(selection));
}

MessageCode openProfilePrefs(const char* selection, char** text, int32_t* length, char* rootDirectory,
                             char* prefsPath) {
  // Cleared before the first test, so that each failure return below leaves the outputs empty.
  if (text) *text = nullptr;
  if (length) *length = 0;
  if (rootDirectory) rootDirectory[0] = 0;
  if (prefsPath) prefsPath[0] = 0;
  ProfileText current;
  // Netscape's current user is looked up only for a marker alone.
  bool bareMarker = isCurrentUserSelection(selection) && !selection[1];
  // profile may point into selection or into current, so both must outlast the building of the key
  // name.
  const char* profile = profileNameOfSelection(selection, bareMarker ? currentNetscapeUser(current) : nullptr);
  if (!profile) return kProfileNotValid;
  ProfileText keyName, root, path;
  profileKeyName(kUsersKey, profile, keyName, sizeof keyName);
  RegistryKey key;
  if (!key.open(RegistryRoot::LocalMachine, keyName, KEY_QUERY_VALUE) ||
      !key.readString("DirRoot", root, sizeof root) || !isFolder(root) || !prefsPathOf(root, path, sizeof path)) {
    return kProfileNotValid;
  }
  int32_t bytes = 0;
  char* contents = readWholeFile(path, -1, &bytes);
  if (!contents) return kProfileNotValid;
  // From here the caller owns the text and must pass it to releaseFileText; a caller that wants no
  // text has it released here.
  if (text) {
    *text = contents;
  } else {
    releaseFileText(contents);
  }
  if (length) *length = bytes;
  // These two pointers carry no size: the caller's buffers must hold kProfileTextCapacity bytes.
  if (rootDirectory) copyBounded(rootDirectory, root, kProfileTextCapacity);
  if (prefsPath) copyBounded(prefsPath, path, kProfileTextCapacity);
  return kSuccess;
}

bool profileCacheDirectory(const char* selection, ProfileText& out) {
  out[0] = 0;
  if (!selection || !*selection) {
    RegistryKey cache;
    if (cache.open(RegistryRoot::CurrentUser, kNetscapeCacheKey, KEY_QUERY_VALUE)) {
      cache.readString("Cache Dir", out, sizeof out);
    }
    return out[0] != 0;
  }
  char* text = nullptr;
  ProfileText root;
  if (openProfilePrefs(selection, &text, nullptr, root, nullptr) != kSuccess) return false;
  // The root is handed along for a prefs.js that names no cache directory: the result is then
  // "cache" below that root.
  cacheDirectoryFromPrefs(text, root, out, sizeof out);
  releaseFileText(text);
  return out[0] != 0;
}

bool getCacheDirectory(const char* selection, ProfileText& out) {
  // The "Cache" override counts for the registry form alone; a selected profile goes straight to
  // its prefs.js.
  if ((!selection || !*selection) && readProgramString(kCacheValue, out) && out[0]) return true;
  return profileCacheDirectory(selection, out);
}

void storeCacheDirectory(const char* directory) {
  ProfileText discovery;
  // Compared with the registry form's directory whatever profile is in use, since
  // getCacheDirectory reads "Cache" for that form alone.
  bool discovered = directory && *directory && profileCacheDirectory("", discovery);
  storeOverride(kCacheValue, directory, discovered, discovery);
}

CheckFrequency readCheckFrequency(const char* selection) {
  if (!selection || !*selection) {
    RegistryKey main;
    // Starts at zero so that the bytes a shorter value does not supply count as zero.
    DWORD number = 0;
    if (!main.open(RegistryRoot::CurrentUser, kNetscapeMainKey, KEY_QUERY_VALUE)) return CheckUnknown;
    // The type is not looked at: Netscape's own setup wrote it in more than
    // one form.
    if (main.readBytes(kCheckServerValue, &number, sizeof number) <= 0) return CheckUnknown;
    return checkFrequencyFromNumber(number);
  }
  char* text = nullptr;
  // An unreadable profile gives CheckUnknown, while a readable prefs.js without the setting gives
  // CheckOncePerSession.
  if (openProfilePrefs(selection, &text, nullptr, nullptr, nullptr) != kSuccess) return CheckUnknown;
  CheckFrequency frequency = checkFrequencyFromPrefs(text);
  releaseFileText(text);
  return frequency;
}

void writeCheckFrequency(const char* selection, CheckFrequency frequency) {
  // A negative number marks a setting that cannot be stored; leaving here keeps both the registry
  // and prefs.js untouched.
  int32_t number = checkFrequencyNumber(frequency);
  if (number < 0) return;
  if (!selection || !*selection) {
    RegistryKey main;
    if (!main.open(RegistryRoot::CurrentUser, kNetscapeMainKey, KEY_SET_VALUE)) return;
    DWORD value = static_cast<DWORD>(number);
    main.writeBytes(kCheckServerValue, REG_DWORD, &value, sizeof value);
    return;
  }
  char* text = nullptr;
  // The byte count travels with the text because the file may hold bytes behind a NUL, which
  // strlen would cut off in the rewritten file.
  int32_t length = 0;
  ProfileText path;
  if (openProfilePrefs(selection, &text, &length, nullptr, path) != kSuccess) return;
  int32_t newLength = 0;
  char* rewritten = rewriteCheckFrequency(text, length, frequency, &newLength);
  // The rewritten text is a separate allocation, so the original can go before the file is
  // replaced. When the rewrite gives null, the file stays as it was.
  releaseFileText(text);
  if (!rewritten) return;
  replaceFileContents(path, rewritten, newLength);
  delete[] rewritten;
}
