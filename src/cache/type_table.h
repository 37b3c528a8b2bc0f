#pragma once
#include <stdint.h>

class TypeList;

// The built-in MIME types: their row number is their type number, and they
// are the first six entries of every store's type list.
constexpr int32_t kBuiltInTypeCount = 6;
struct MimeTypeTable {
  struct Row {
    const char* type;
    const char* extension;
    int32_t icon;  // small system icon index, found once at start
  };
  Row rows[kBuiltInTypeCount];
};
const MimeTypeTable& mimeTypeTable();

// The table's extension (".htm") for numbers 0-5, else the empty text.
const char* typeExtension(int32_t number);

// What the shell knows about icons. The host build has no shell: every
// icon is 0 there.
struct ShellIcons {
  // Writes the small system icon index of each extension; false when the
  // system could not be asked (no temporary file could be made).
  bool (*iconsOfExtensions)(const char* const* extensions, int32_t count, int32_t* icons);
  // The small system icon index of an existing file, 0 when none.
  int32_t (*iconOfFile)(const char* path);
};
// Null restores the host's icon-less default.
void setShellIcons(const ShellIcons* icons);
int32_t smallIconOfFile(const char* path);

// Appends the six built-in types to an empty type list and finds their
// icons. False when a type could not be added or the icons not be asked for.
bool buildTypeTable(TypeList* typeList);
