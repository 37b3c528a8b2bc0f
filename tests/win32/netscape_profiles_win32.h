#pragma once
// Netscape's user profiles as the browser registers them, in the test's
// own registry: a root folder with the profile's prefs.js, named by the
// value "DirRoot" of the profile's key below the Users key.
#include <windows.h>

#include <string>

#include "registry_sandbox_win32.h"
#include "test_paths.h"

constexpr const char* kNetscapeUsersKey = "Software\\Netscape\\Netscape Navigator\\Users";

// The profile's root folder, made below `folder`; `prefs` becomes its
// prefs.js unless it is empty.
inline std::string addNetscapeProfile(RegistrySandbox& registry, const std::string& folder, const char* name,
                                      const std::string& prefs) {
  std::string root = joinPath(folder, name);
  CreateDirectoryA(root.c_str(), nullptr);
  if (!prefs.empty()) writeTestFile(joinPath(root, "prefs.js"), prefs);
  registry.setString(RegistryRoot::LocalMachine, (std::string(kNetscapeUsersKey) + "\\" + name).c_str(), "DirRoot",
                     root.c_str());
  return root;
}

inline void setNetscapeCurrentUser(RegistrySandbox& registry, const char* name) {
  registry.setString(RegistryRoot::LocalMachine, kNetscapeUsersKey, "CurrentUser", name);
}

// A prefs.js line naming the cache directory, its backslashes doubled as
// Netscape writes them.
inline std::string prefsNamingCacheDirectory(const std::string& directory) {
  std::string quoted;
  for (char c : directory) quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return "user_pref(\"browser.cache.directory\", \"" + quoted + "\");\r\n";
}
