/*
 * Wraps the registry's ANSI calls around one owned key handle. A key is opened or created first,
 * which lets go of the one held before, and values are then read, written or deleted through it;
 * without a key those calls report failure. The string functions rest on the byte functions, which
 * check the handle and the length. Replaced roots count for later opens, while keys already open
 * stay as they are.
 */
#include "app/settings_registry_win32.h"

#include <string.h>

namespace {

HKEY currentUserRoot = nullptr;
HKEY localMachineRoot = nullptr;

}  // namespace

HKEY registryRoot(RegistryRoot root) {
  if (root == RegistryRoot::CurrentUser) return currentUserRoot ? currentUserRoot : HKEY_CURRENT_USER;
  return localMachineRoot ? localMachineRoot : HKEY_LOCAL_MACHINE;
}

void setRegistryRoots(HKEY currentUser, HKEY localMachine) {
  currentUserRoot = currentUser;
  localMachineRoot = localMachine;
}

RegistryKey::~RegistryKey() { close(); }

void RegistryKey::close() {
  if (key_) RegCloseKey(key_);
  key_ = nullptr;
}

bool RegistryKey::open(HKEY parent, const char* path, REGSAM access) {
  // The old key is closed even when the new open then fails. For the same reason parent must not
  // be this object's own handle, which would be closed before its use.
  close();
  HKEY key = nullptr;
  if (!parent || RegOpenKeyExA(parent, path, 0, access, &key) != ERROR_SUCCESS) return false;
  key_ = key;
  return true;
}

bool RegistryKey::create(RegistryRoot root, const char* path, REGSAM access) {
  return create(registryRoot(root), path, access);
}

bool RegistryKey::create(HKEY parent, const char* path, REGSAM access) {
  close();
  HKEY key = nullptr;
  if (!parent || RegCreateKeyExA(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr) !=
                     ERROR_SUCCESS) {
    return false;
  }
  key_ = key;
  return true;
}

bool RegistryKey::readString(const char* name, char* buffer, int32_t capacity) const {
  if (!buffer || capacity <= 0) return false;
  buffer[0] = 0;
  DWORD type = 0;
  int32_t length = readBytes(name, buffer, capacity, &type);
  if (length < 0 || type != REG_SZ) {
    buffer[0] = 0;
    return false;
  }
  // The stored bytes may or may not end with a NUL (the one-byte
  // "UserProfile" form has none).
  if (length > 0 && buffer[length - 1] == 0) return true;
  // Without a stored NUL one spare byte is needed: the three bytes "abc" fit a capacity of 4, with
  // the NUL put at index 3, but fill a capacity of 3 and are refused.
  if (length >= capacity) {
    buffer[0] = 0;
    return false;
  }
  buffer[length] = 0;
  return true;
}

int32_t RegistryKey::readBytes(const char* name, void* buffer, int32_t capacity, DWORD* type) const {
  if (!key_ || capacity < 0) return -1;
  DWORD size = static_cast<DWORD>(capacity);
  DWORD valueType = 0;
  // size goes in as the room in the buffer and comes back as the value's length. On failure *type
  // is left untouched.
  if (RegQueryValueExA(key_, name, nullptr, &valueType, static_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS) return -1;
  if (type) *type = valueType;
  return static_cast<int32_t>(size);
}

bool RegistryKey::writeString(const char* name, const char* text) const {
  if (!text) text = "";
  // The NUL is stored too: "ab" is written as 3 bytes, a null text as 1.
  return writeBytes(name, REG_SZ, text, static_cast<int32_t>(strlen(text)) + 1);
}

bool RegistryKey::writeBytes(const char* name, DWORD type, const void* bytes, int32_t length) const {
  if (!key_ || length < 0) return false;
  return RegSetValueExA(key_, name, 0, type, static_cast<const BYTE*>(bytes), static_cast<DWORD>(length)) ==
         ERROR_SUCCESS;
}

bool RegistryKey::deleteValue(const char* name) const { return key_ && RegDeleteValueA(key_, name) == ERROR_SUCCESS; }
