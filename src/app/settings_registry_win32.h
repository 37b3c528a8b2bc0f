#pragma once
#include <windows.h>

#include <stdint.h>

// Registry access of the program: the two roots its keys live under, and a
// holder for an open key.

// The program's own key below the current user's root.
constexpr const char* kProgramKey = "Software\\Quorv\\ZEVO";

enum class RegistryRoot { CurrentUser, LocalMachine };
// HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, unless a test has pointed them
// at keys of its own: tests run in parallel in one Wine prefix and must not
// share keys.
HKEY registryRoot(RegistryRoot root);
// Null restores the system's root. The keys stay owned by the caller.
void setRegistryRoots(HKEY currentUser, HKEY localMachine);

// Owns an open key and closes it.
class RegistryKey {
 public:
  RegistryKey() = default;
  ~RegistryKey();
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  bool open(HKEY parent, const char* path, REGSAM access);
  bool open(RegistryRoot root, const char* path, REGSAM access) { return open(registryRoot(root), path, access); }
  // Opens the key, creating it when missing.
  bool create(RegistryRoot root, const char* path, REGSAM access);
  bool create(HKEY parent, const char* path, REGSAM access);
  void close();
  HKEY get() const { return key_; }
  bool isOpen() const { return key_ != nullptr; }

  // A REG_SZ value, NUL-terminated also when it was stored without a NUL.
  // False (and the empty text) when it is absent, of another type, or does
  // not fit in capacity - 1 characters.
  bool readString(const char* name, char* buffer, int32_t capacity) const;
  // Up to `capacity` bytes of a value of any type; the bytes read, or -1
  // when it is absent or longer. The type goes to *type when given.
  int32_t readBytes(const char* name, void* buffer, int32_t capacity, DWORD* type = nullptr) const;
  bool writeString(const char* name, const char* text) const;
  bool writeBytes(const char* name, DWORD type, const void* bytes, int32_t length) const;
  bool deleteValue(const char* name) const;

 private:
  HKEY key_ = nullptr;
};
