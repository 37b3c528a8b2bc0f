#include "cache/ini_list.h"

#include <stdio.h>

#include "platform/platform.h"

namespace {

constexpr int32_t kEntryCapacity = 520;

void formatKey(int32_t index, char (&key)[16]) { snprintf(key, sizeof key, "F%d", static_cast<int>(index)); }

}  // namespace

int32_t readIniList(ItemArray* list, const char* file, const char* section) {
  list->removeAll();
  char entry[kEntryCapacity];
  char key[16];
  for (int32_t index = 0;; ++index) {
    formatKey(index, key);
    if (platform::readProfileString(file, section, key, "", entry, kEntryCapacity) <= 0) return 0;
    if (list->addText(entry) < 0) return -1;
  }
}

int32_t writeIniList(const ItemArray& list, const char* file, const char* section) {
  platform::deleteProfileSection(file, section);
  char key[16];
  for (int32_t index = 0; index < list.count(); ++index) {
    formatKey(index, key);
    platform::writeProfileString(file, section, key, list.at(index)->name());
  }
  return 0;
}
