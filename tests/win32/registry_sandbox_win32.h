#pragma once
// A registry of the running test's own. Tests run in parallel in one Wine
// prefix, so each points the program's two roots at fresh keys below
// HKCU\Software\ZevoTests\<suite.test>-<process id> and removes them at the
// end.
#include <windows.h>

#include <string>

#include "app/settings_registry_win32.h"

class RegistrySandbox {
 public:
  RegistrySandbox();
  // Uses an existing sandbox path (a child process of a test).
  explicit RegistrySandbox(const std::string& path);
  ~RegistrySandbox();
  RegistrySandbox(const RegistrySandbox&) = delete;
  RegistrySandbox& operator=(const RegistrySandbox&) = delete;

  const std::string& path() const { return path_; }

  void setString(RegistryRoot root, const char* key, const char* name, const char* value);
  void setBytes(RegistryRoot root, const char* key, const char* name, DWORD type, const void* bytes, DWORD length);
  void setDword(RegistryRoot root, const char* key, const char* name, DWORD value);
  void createKey(RegistryRoot root, const char* key);
  // The value's bytes, or "<absent>"; the type goes to *type when given.
  std::string value(RegistryRoot root, const char* key, const char* name, DWORD* type = nullptr) const;
  bool hasKey(RegistryRoot root, const char* key) const;

 private:
  void open(bool owner);
  std::string path_;
  HKEY currentUser_ = nullptr;
  HKEY localMachine_ = nullptr;
  bool owner_ = false;
};
