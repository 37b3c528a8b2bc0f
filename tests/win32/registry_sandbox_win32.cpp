/*
 * Gives a test a private registry tree under HKEY_CURRENT_USER and reads or writes keys in it. The
 * constructors create two subkeys and hand them to setRegistryRoots; the other methods then reach
 * them through registryRoot, as other code using those roots does. An owning sandbox deletes its
 * tree at construction and destruction, while one opened by path leaves it in place.
 */
#include "registry_sandbox_win32.h"

#include <gtest/gtest.h>

namespace {

// Deletes depth first, because RegDeleteKeyA refuses a key that still has subkeys. A key that
// cannot be opened is left alone, so a missing tree is no error.
void deleteTree(HKEY parent, const char* name) {
  HKEY key;
  if (RegOpenKeyExA(parent, name, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  char child[260];
  for (;;) {
    DWORD length = sizeof child;
    // Index 0 is asked for each time because deleting a child moves the next one into its place.
    if (RegEnumKeyExA(key, 0, child, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    deleteTree(key, child);
  }
  RegCloseKey(key);
  RegDeleteKeyA(parent, name);
}

// The process id keeps parallel runs of one test apart; outside a running test the name part is
// "child".
std::string sandboxName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("child");
  return "Software\\ZevoTests\\" + name + "-" + std::to_string(GetCurrentProcessId());
}

// Opens the key if it exists, else creates it with its missing parents. The caller closes the
// handle, which is null on failure.
HKEY createUnder(HKEY parent, const std::string& path) {
  HKEY key = nullptr;
  RegCreateKeyExA(parent, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  return key;
}

}  // namespace

RegistrySandbox::RegistrySandbox() : path_(sandboxName()) {
  deleteTree(HKEY_CURRENT_USER, path_.c_str());
  open(true);
}

RegistrySandbox::RegistrySandbox(const std::string& path) : path_(path) { open(false); }

void RegistrySandbox::open(bool owner) {
  owner_ = owner;
  currentUser_ = createUnder(HKEY_CURRENT_USER, path_ + "\\CurrentUser");
  localMachine_ = createUnder(HKEY_CURRENT_USER, path_ + "\\LocalMachine");
  EXPECT_NE(currentUser_, nullptr);
  EXPECT_NE(localMachine_, nullptr);
  setRegistryRoots(currentUser_, localMachine_);
}

RegistrySandbox::~RegistrySandbox() {
  // The roots are reset before their handles are closed, so registryRoot never hands out a closed
  // key.
  setRegistryRoots(nullptr, nullptr);
  if (currentUser_) RegCloseKey(currentUser_);
  if (localMachine_) RegCloseKey(localMachine_);
  if (owner_) deleteTree(HKEY_CURRENT_USER, path_.c_str());
}

void RegistrySandbox::createKey(RegistryRoot root, const char* key) {
  HKEY created = createUnder(registryRoot(root), key);
  ASSERT_NE(created, nullptr) << key;
  RegCloseKey(created);
}

void RegistrySandbox::setBytes(RegistryRoot root, const char* key, const char* name, DWORD type, const void* bytes,
                               DWORD length) {
  HKEY created = createUnder(registryRoot(root), key);
  ASSERT_NE(created, nullptr) << key;
  EXPECT_EQ(RegSetValueExA(created, name, 0, type, static_cast<const BYTE*>(bytes), length), ERROR_SUCCESS);
  RegCloseKey(created);
}

void RegistrySandbox::setString(RegistryRoot root, const char* key, const char* name, const char* value) {
  // The added 1 stores the terminating NUL: "abc" takes 4 bytes.
  setBytes(root, key, name, REG_SZ, value, static_cast<DWORD>(strlen(value) + 1));
}

void RegistrySandbox::setDword(RegistryRoot root, const char* key, const char* name, DWORD value) {
  setBytes(root, key, name, REG_DWORD, &value, sizeof value);
}

std::string RegistrySandbox::value(RegistryRoot root, const char* key, const char* name, DWORD* type) const {
  HKEY opened;
  if (RegOpenKeyExA(registryRoot(root), key, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return "<absent>";
  char bytes[1024];
  // In: the buffer size; out: the bytes stored. A value over 1024 bytes fails and reads as
  // "<absent>".
  DWORD length = sizeof bytes;
  DWORD valueType = 0;
  LONG result = RegQueryValueExA(opened, name, nullptr, &valueType, reinterpret_cast<BYTE*>(bytes), &length);
  RegCloseKey(opened);
  if (result != ERROR_SUCCESS) return "<absent>";
  if (type) *type = valueType;
  return std::string(bytes, length);
}

bool RegistrySandbox::hasKey(RegistryRoot root, const char* key) const {
  HKEY opened;
  if (RegOpenKeyExA(registryRoot(root), key, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}
