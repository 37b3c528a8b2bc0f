#pragma once
#include <stdint.h>

// The program's view options, window placement, column widths, sort orders
// and dialog choices: one process-wide record of 80 bytes, stored unchanged
// as the registry value "Configuration" (REG_BINARY) of the program's key.
// Parts of the program read and change it in place; it is written at exit.
struct Settings {
  uint32_t optionFlags;
  // The main window's restored (normal) rectangle in screen coordinates;
  // kUseDefaultPosition lets the system choose.
  int32_t windowLeft;
  int32_t windowTop;
  int32_t windowWidth;
  int32_t windowHeight;
  // Width of the domain tree pane; out-of-range values mean one third of
  // the client width.
  int32_t treeWidth;
  // Title, Type, URL, File, Size, Last Access.
  int32_t columnWidths[6];
  // 1..6 sorts by column 0..5, negative descending.
  int32_t documentSortKey;
  // Not used by this version; written back as read.
  int32_t reserved[5];
  uint32_t saveOptions;
  // 0 alphabetical, 1 hierarchical, 2 by date ascending, -2 descending.
  int32_t domainSortMode;
};
static_assert(sizeof(Settings) == 80, "the stored record has 80 bytes");

// CW_USEDEFAULT, without windows.h.
constexpr int32_t kUseDefaultPosition = INT32_MIN;

namespace settings_flags {
constexpr uint32_t kMaximized = 0x1;
constexpr uint32_t kShowToolbar = 0x2;
constexpr uint32_t kShowStatusBar = 0x4;
constexpr uint32_t kShowDescriptionBar = 0x8;
constexpr uint32_t kShowListtips = 0x10;
constexpr uint32_t kDetailsView = 0x20;
// Only read from the 76-byte layout, which had no domainSortMode.
constexpr uint32_t kLegacyHierarchicalSort = 0x40;
constexpr uint32_t kNameReflectsSort = 0x80;
constexpr uint32_t kTextOnly = 0x100;
constexpr uint32_t kWebPagesOnly = 0x200;
constexpr uint32_t kDisplayAll = 0x400;
constexpr uint32_t kFindInDomains = 0x1000;
constexpr uint32_t kFindInUrls = 0x2000;
constexpr uint32_t kFindInTitles = 0x4000;
constexpr uint32_t kSearchEntireCache = 0x10000;
constexpr uint32_t kSearchCurrentFolder = 0x20000;
constexpr uint32_t kSearchSelected = 0x40000;
constexpr uint32_t kAdjustBrowserOptions = 0x100000;
constexpr uint32_t kResetBrowserOptions = 0x200000;
// The Save As choices of the 72-byte layout, interpreted only when such a
// value is read and otherwise carried along.
constexpr uint32_t kLegacyFollowInternal = 0x01000000;
constexpr uint32_t kLegacyFollowExternal = 0x02000000;
constexpr uint32_t kLegacyNoMediaLinks = 0x04000000;
constexpr uint32_t kLegacyReplaceBroken = 0x08000000;
}  // namespace settings_flags

constexpr int32_t kSettingsSize = 80;
constexpr int32_t kSettingsSizeWithoutSortMode = 76;
constexpr int32_t kSettingsSizeWithoutSaveOptions = 72;

// The one record of the program.
Settings& programSettings();

Settings defaultSettings();

// The record held by a stored value of `length` bytes. Only a binary value
// of 80 bytes or of one of the two earlier layouts (72, 76) is accepted;
// anything else (another type, another size, no value: length < 0) gives
// the defaults. Sort keys beyond the largest one become 0.
Settings decodeSettings(const uint8_t* bytes, int32_t length, bool isBinary);
// The 80 stored bytes, little-endian.
void encodeSettings(const Settings& settings, uint8_t out[kSettingsSize]);

// The SaveOptions equivalent of the legacy Save As bits of optionFlags.
uint32_t saveOptionsFromLegacyFlags(uint32_t optionFlags);

// Whether the stored rectangle is used at start: both left and width set,
// no larger than the screen, and overlapping it.
bool isStoredPlacementUsable(const Settings& settings, int32_t screenWidth, int32_t screenHeight);
// A second instance opens where the system places it, not maximized.
void forgetPlacementForSecondInstance(Settings* settings);
// Records the window's restored rectangle and whether it is maximized (a
// minimized window counts as not maximized, whatever it was before).
void recordPlacement(Settings* settings, int32_t left, int32_t top, int32_t right, int32_t bottom, bool maximized);
