#include "cache/type_table.h"

#include "cache/type_list.h"

namespace {

MimeTypeTable table = {{
    {"text/html", ".htm", 0},
    {"text/plain", ".txt", 0},
    {"image/gif", ".gif", 0},
    {"image/jpeg", ".jpg", 0},
    {"image/tiff", ".tif", 0},
    {"image/xbm", ".xbm", 0},
}};

bool noIconsOfExtensions(const char* const*, int32_t count, int32_t* icons) {
  for (int32_t i = 0; i < count; ++i) icons[i] = 0;
  return true;
}

int32_t noIconOfFile(const char*) { return 0; }

const ShellIcons noShellIcons = {noIconsOfExtensions, noIconOfFile};
const ShellIcons* shellIcons = &noShellIcons;

}  // namespace

const MimeTypeTable& mimeTypeTable() { return table; }

const char* typeExtension(int32_t number) {
  return number >= 0 && number < kBuiltInTypeCount ? table.rows[number].extension : "";
}

// Only the pointer is kept, so the struct must stay valid while it is installed.
void setShellIcons(const ShellIcons* icons) { shellIcons = icons ? icons : &noShellIcons; }

int32_t smallIconOfFile(const char* path) { return shellIcons->iconOfFile(path); }

bool buildTypeTable(TypeList* typeList) {
  const char* extensions[kBuiltInTypeCount];
  int32_t icons[kBuiltInTypeCount];
  for (int32_t i = 0; i < kBuiltInTypeCount; ++i) {
    TypeList::Type added;
    // typeExtension uses a type number as a row index, so each row must get its own position as
    // number; a list that begins with other types fails here.
    if (!typeList->find(table.rows[i].type, TypeList::Numbering::AtOnce, &added) || added.number != i) return false;
    extensions[i] = table.rows[i].extension;
  }
  // The icons go to a local array first, so a failure leaves the table's icons as they were.
  if (!shellIcons->iconsOfExtensions(extensions, kBuiltInTypeCount, icons)) return false;
  // Written before any document exists, on the UI thread.
  for (int32_t i = 0; i < kBuiltInTypeCount; ++i) table.rows[i].icon = icons[i];
  return true;
}
