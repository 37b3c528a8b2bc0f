#include "app/settings.h"

#include <string.h>

namespace {

int32_t readLittleEndian(const uint8_t* bytes) {
  return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                              static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

void writeLittleEndian(uint32_t value, uint8_t* out) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The record as an array of its twenty 32-bit fields, in stored order.
constexpr int32_t kFieldCount = kSettingsSize / 4;

void fieldsOf(const Settings& settings, uint32_t fields[kFieldCount]) { memcpy(fields, &settings, kSettingsSize); }

// The sort keys are read as a sign and a magnitude. A stored value beyond
// the largest key becomes 0, which, like any key out of range, makes every
// comparison equal; only its negation is out of reach (INT32_MIN).
constexpr int32_t kLargestDocumentSortKey = 6;
constexpr int32_t kLargestDomainSortMode = 2;

int32_t clampedSortKey(int32_t key, int32_t largest) { return key < -largest || key > largest ? 0 : key; }

Settings settingsOf(const uint32_t fields[kFieldCount]) {
  Settings settings;
  memcpy(&settings, fields, kSettingsSize);
  return settings;
}

}  // namespace

Settings& programSettings() {
  static Settings record = defaultSettings();
  return record;
}

Settings defaultSettings() {
  Settings settings;
  settings.optionFlags = 0x0B2170BE;
  settings.windowLeft = kUseDefaultPosition;
  settings.windowTop = kUseDefaultPosition;
  settings.windowWidth = kUseDefaultPosition;
  settings.windowHeight = kUseDefaultPosition;
  settings.treeWidth = kUseDefaultPosition;
  const int32_t widths[6] = {100, 80, 80, 80, 50, 80};
  memcpy(settings.columnWidths, widths, sizeof widths);
  settings.documentSortKey = 1;
  for (int i = 0; i < 4; ++i) settings.reserved[i] = kUseDefaultPosition;
  settings.reserved[4] = 0;
  settings.saveOptions = 0x3F;
  settings.domainSortMode = 0;
  return settings;
}

uint32_t saveOptionsFromLegacyFlags(uint32_t optionFlags) {
  uint32_t options = 0;
  if (optionFlags & settings_flags::kLegacyFollowInternal) options |= 0x09;
  if (optionFlags & settings_flags::kLegacyFollowExternal) options |= 0x12;
  if (optionFlags & settings_flags::kLegacyReplaceBroken) options |= 0x24;
  if (optionFlags & settings_flags::kLegacyNoMediaLinks) options &= ~0x18u;
  return options;
}

Settings decodeSettings(const uint8_t* bytes, int32_t length, bool isBinary) {
  bool known =
      length == kSettingsSize || length == kSettingsSizeWithoutSortMode || length == kSettingsSizeWithoutSaveOptions;
  if (!isBinary || !bytes || !known) return defaultSettings();
  // Fields beyond a shorter layout start at 0, as the record does before
  // the value is read into it.
  uint32_t fields[kFieldCount] = {};
  for (int32_t i = 0; i < length / 4; ++i) fields[i] = static_cast<uint32_t>(readLittleEndian(bytes + 4 * i));
  Settings settings = settingsOf(fields);
  if (length == kSettingsSizeWithoutSaveOptions) {
    settings.saveOptions = saveOptionsFromLegacyFlags(settings.optionFlags);
    settings.domainSortMode = 0;
  } else if (length == kSettingsSizeWithoutSortMode) {
    settings.domainSortMode = (settings.optionFlags & settings_flags::kLegacyHierarchicalSort) ? 1 : 0;
  }
  settings.documentSortKey = clampedSortKey(settings.documentSortKey, kLargestDocumentSortKey);
  settings.domainSortMode = clampedSortKey(settings.domainSortMode, kLargestDomainSortMode);
  return settings;
}

void encodeSettings(const Settings& settings, uint8_t out[kSettingsSize]) {
  uint32_t fields[kFieldCount];
  fieldsOf(settings, fields);
  for (int32_t i = 0; i < kFieldCount; ++i) writeLittleEndian(fields[i], out + 4 * i);
}

bool isStoredPlacementUsable(const Settings& settings, int32_t screenWidth, int32_t screenHeight) {
  if (settings.windowLeft == kUseDefaultPosition || settings.windowWidth == kUseDefaultPosition) return false;
  if (settings.windowWidth > screenWidth || settings.windowHeight > screenHeight) return false;
  // 64-bit sums: stored values are outside input and may be near the limits.
  int64_t left = settings.windowLeft;
  int64_t top = settings.windowTop;
  int64_t right = left + settings.windowWidth;
  int64_t bottom = top + settings.windowHeight;
  // An empty rectangle overlaps nothing, as IntersectRect has it.
  if (right <= left || bottom <= top) return false;
  return left < screenWidth && right > 0 && top < screenHeight && bottom > 0;
}

void forgetPlacementForSecondInstance(Settings* settings) {
  settings->optionFlags &= ~settings_flags::kMaximized;
  settings->windowLeft = kUseDefaultPosition;
  settings->windowWidth = kUseDefaultPosition;
}

void recordPlacement(Settings* settings, int32_t left, int32_t top, int32_t right, int32_t bottom, bool maximized) {
  settings->windowLeft = left;
  settings->windowTop = top;
  settings->windowWidth = right - left;
  settings->windowHeight = bottom - top;
  if (maximized) {
    settings->optionFlags |= settings_flags::kMaximized;
  } else {
    settings->optionFlags &= ~settings_flags::kMaximized;
  }
}
