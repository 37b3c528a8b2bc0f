/*
 * Checks the byte layout of the stored settings, the reading of shorter layouts, and the rules for
 * the window placement. Most cases start from defaultSettings, change a few fields, encode them
 * and decode the bytes again. Values of 72 and 76 bytes are accepted beside the full size, and the
 * fields they lack are derived from legacy flag bits. The other lengths tried give the defaults as
 * a whole, never a partly filled result.
 */
#include "app/settings.h"

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <vector>

namespace {

using namespace settings_flags;

// A shorter layout is a prefix of the full one, so cutting the encoded bytes is enough to make
// one. length must not exceed kSettingsSize, as it is not checked here.
std::vector<uint8_t> bytesOf(const Settings& settings, int32_t length) {
  uint8_t all[kSettingsSize];
  encodeSettings(settings, all);
  return std::vector<uint8_t>(all, all + length);
}

// Comparing the raw objects covers each field without naming it, but relies on the struct having
// no padding.
void expectDefaults(const Settings& settings) {
  Settings defaults = defaultSettings();
  EXPECT_EQ(memcmp(&settings, &defaults, sizeof settings), 0);
}

}  // namespace

TEST(Settings, DefaultsAreWhatAFirstRunShows) {
  Settings s = defaultSettings();
  // The whole word fixes the stored value, and the loops below tie the named constants to it, so a
  // constant whose bit has moved is noticed too.
  EXPECT_EQ(s.optionFlags, 0x0B2170BEu);
  EXPECT_FALSE(s.optionFlags & kMaximized);
  for (uint32_t on : {kShowToolbar, kShowStatusBar, kShowDescriptionBar, kShowListtips, kDetailsView, kFindInDomains,
                      kFindInUrls, kFindInTitles, kSearchEntireCache, kResetBrowserOptions, kNameReflectsSort}) {
    EXPECT_TRUE(s.optionFlags & on) << std::hex << on;
  }
  for (uint32_t off : {kTextOnly, kWebPagesOnly, kDisplayAll, kSearchCurrentFolder, kSearchSelected,
                       kAdjustBrowserOptions, kLegacyHierarchicalSort}) {
    EXPECT_FALSE(s.optionFlags & off) << std::hex << off;
  }
  EXPECT_EQ(s.windowLeft, kUseDefaultPosition);
  EXPECT_EQ(s.windowWidth, kUseDefaultPosition);
  EXPECT_EQ(s.treeWidth, kUseDefaultPosition);
  const int32_t widths[6] = {100, 80, 80, 80, 50, 80};
  EXPECT_EQ(memcmp(s.columnWidths, widths, sizeof widths), 0);
  EXPECT_EQ(s.documentSortKey, 1);
  EXPECT_EQ(s.saveOptions, 0x3Fu);
  EXPECT_EQ(s.domainSortMode, 0);
  EXPECT_EQ(s.reserved[0], kUseDefaultPosition);
  EXPECT_EQ(s.reserved[4], 0);
  // The legacy bits of the defaults are the legacy form of the default
  // Save As options.
  EXPECT_EQ(saveOptionsFromLegacyFlags(s.optionFlags), 0x3Fu);
}

TEST(Settings, StoredLayoutIsLittleEndianAtFixedOffsets) {
  Settings s = defaultSettings();
  // Negative numbers show the byte order at both ends: -3 is 0xFFFFFFFD, so 0xFD stands at offset
  // 48 and 0xFF at 51. Both keys lie within the accepted ranges, or they would not survive the way
  // back.
  s.documentSortKey = -3;
  s.saveOptions = 0x15;
  s.domainSortMode = -2;
  uint8_t bytes[kSettingsSize];
  encodeSettings(s, bytes);
  EXPECT_EQ(bytes[0], 0xBE);
  EXPECT_EQ(bytes[3], 0x0B);
  EXPECT_EQ(bytes[7], 0x80);
  EXPECT_EQ(bytes[24], 100);
  EXPECT_EQ(bytes[48], 0xFD);
  EXPECT_EQ(bytes[51], 0xFF);
  EXPECT_EQ(bytes[72], 0x15);
  EXPECT_EQ(bytes[76], 0xFE);
  Settings back = decodeSettings(bytes, kSettingsSize, true);
  EXPECT_EQ(memcmp(&back, &s, sizeof s), 0);
}

TEST(Settings, UnacceptableValuesGiveTheDefaults) {
  // These values differ from the defaults, so a single field taken from a refused value would
  // show.
  Settings changed = defaultSettings();
  changed.optionFlags = 0x1;
  changed.windowLeft = 10;
  std::vector<uint8_t> bytes = bytesOf(changed, kSettingsSize);
  // The row with length 100 needs that many readable bytes.
  bytes.resize(100, 0);
  // 71, 73, 79 and 81 lie right beside accepted lengths and are still refused, not rounded to a
  // layout. The last row has the full length but is not binary.
  struct Case {
    int32_t length;
    bool binary;
  } cases[] = {{-1, true}, {0, true},   {4, true},
               {71, true}, {73, true},  {79, true},
               {81, true}, {100, true}, {kSettingsSize, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    expectDefaults(decodeSettings(bytes.data(), c.length, c.binary));
  }
  expectDefaults(decodeSettings(nullptr, kSettingsSize, true));
}

// The stored value is outside input: keys beyond the largest become 0, the
// key out of range that makes every comparison equal and has a negation.
TEST(Settings, SortKeysBeyondTheLargestAreReadAsZero) {
  // Document keys are kept from -6 to 6 and domain modes from -2 to 2. A value outside becomes 0,
  // not the nearest limit: 7 gives 0 rather than 6. The same number goes into both fields, so 3 is
  // kept as a document key and dropped as a domain mode.
  struct Case {
    int32_t stored;
    int32_t documentKey;
    int32_t domainMode;
  };
  const Case cases[] = {{INT32_MIN, 0, 0}, {INT32_MIN + 1, 0, 0},
                        {-7, 0, 0},        {-6, -6, 0},
                        {-3, -3, 0},       {-2, -2, -2},
                        {-1, -1, -1},      {0, 0, 0},
                        {2, 2, 2},         {3, 3, 0},
                        {6, 6, 0},         {7, 0, 0},
                        {INT32_MAX, 0, 0}};
  for (const Case& c : cases) {
    Settings s = defaultSettings();
    s.documentSortKey = c.stored;
    s.domainSortMode = c.stored;
    std::vector<uint8_t> bytes = bytesOf(s, kSettingsSize);
    Settings back = decodeSettings(bytes.data(), kSettingsSize, true);
    EXPECT_EQ(back.documentSortKey, c.documentKey) << c.stored;
    EXPECT_EQ(back.domainSortMode, c.domainMode) << c.stored;
    // The earlier layout without the domain sort mode clamps the key too.
    EXPECT_EQ(decodeSettings(bytes.data(), kSettingsSizeWithoutSortMode, true).documentSortKey, c.documentKey);
  }
}

// Each of the three main bits stands for a pair of options: 0x09, 0x12 and 0x24, together 0x3F.
// kLegacyNoMediaLinks takes 0x08 and 0x10 away again, so 0x3F becomes 0x27, and 0x09 alone becomes
// 0x01.
TEST(Settings, SeventyTwoByteValueBuildsSaveOptionsFromLegacyBits) {
  struct Case {
    uint32_t legacy;
    uint32_t saveOptions;
  } cases[] = {
      {0, 0},
      {kLegacyFollowInternal, 0x09},
      {kLegacyFollowInternal | kLegacyNoMediaLinks, 0x01},
      {kLegacyFollowExternal, 0x12},
      {kLegacyReplaceBroken, 0x24},
      {kLegacyFollowInternal | kLegacyFollowExternal | kLegacyReplaceBroken, 0x3F},
      {kLegacyFollowInternal | kLegacyFollowExternal | kLegacyReplaceBroken | kLegacyNoMediaLinks, 0x27},
  };
  for (const Case& c : cases) {
    Settings old = defaultSettings();
    // Clears the top byte, where the defaults have legacy bits set, so that only the bits of this
    // row count.
    old.optionFlags = (old.optionFlags & 0x00FFFFFF) | c.legacy;
    old.windowLeft = 33;
    // The mode is stored at offset 76, behind the 72 bytes kept, so this 2 must not turn up in the
    // result.
    old.domainSortMode = 2;
    std::vector<uint8_t> bytes = bytesOf(old, kSettingsSizeWithoutSaveOptions);
    Settings s = decodeSettings(bytes.data(), static_cast<int32_t>(bytes.size()), true);
    EXPECT_EQ(s.saveOptions, c.saveOptions) << std::hex << c.legacy;
    EXPECT_EQ(s.domainSortMode, 0);
    EXPECT_EQ(s.windowLeft, 33);
    EXPECT_EQ(s.optionFlags, old.optionFlags);
  }
}

TEST(Settings, SeventySixByteValueTakesHierarchicalOrderFromTheLegacyFlag) {
  for (bool hierarchical : {false, true}) {
    Settings old = defaultSettings();
    // The legacy bits of the defaults would build 0x3F. Getting 0x05 back shows that a 76-byte
    // value uses its own save options.
    old.saveOptions = 0x05;
    if (hierarchical) old.optionFlags |= kLegacyHierarchicalSort;
    std::vector<uint8_t> bytes = bytesOf(old, kSettingsSizeWithoutSortMode);
    Settings s = decodeSettings(bytes.data(), static_cast<int32_t>(bytes.size()), true);
    EXPECT_EQ(s.domainSortMode, hierarchical ? 1 : 0);
    EXPECT_EQ(s.saveOptions, 0x05u);
  }
}

// The screen is 1024 by 768, and a window of exactly that size still fits. With left -599 and
// width 600 the right edge is at 1, so one column shows; with -600 it is at 0 and nothing does. In
// the last row, left plus width would overflow 32 bits.
TEST(Settings, StoredPlacementIsUsedOnlyWhenItFitsAndShows) {
  struct Case {
    int32_t left, top, width, height;
    bool used;
  } cases[] = {
      {10, 20, 600, 400, true},
      {kUseDefaultPosition, 20, 600, 400, false},
      {10, 20, kUseDefaultPosition, 400, false},
      {0, 0, 1024, 768, true},
      {0, 0, 1025, 400, false},  // wider than the screen
      {0, 0, 600, 769, false},   // higher than the screen
      {-599, 0, 600, 400, true},
      {-600, 0, 600, 400, false},  // wholly left of the screen
      {1024, 0, 600, 400, false},  // wholly right
      {0, 768, 600, 400, false},   // wholly below
      {0, -400, 600, 400, false},  // wholly above
      {0, kUseDefaultPosition, 600, 400, false},
      {10, 10, 0, 400, false},
      {10, 10, -50, 400, false},
      {INT32_MAX, INT32_MAX, 600, 400, false},
  };
  for (const Case& c : cases) {
    Settings s = defaultSettings();
    s.windowLeft = c.left;
    s.windowTop = c.top;
    s.windowWidth = c.width;
    s.windowHeight = c.height;
    EXPECT_EQ(isStoredPlacementUsable(s, 1024, 768), c.used)
        << c.left << "," << c.top << " " << c.width << "x" << c.height;
  }
}

TEST(Settings, SecondInstanceAndRecordedPlacement) {
  Settings s = defaultSettings();
  s.optionFlags |= kMaximized;
  s.windowLeft = 5;
  s.windowTop = 6;
  s.windowWidth = 700;
  s.windowHeight = 500;
  // Resetting the position and the size is enough for isStoredPlacementUsable to turn the
  // placement down afterwards.
  forgetPlacementForSecondInstance(&s);
  EXPECT_FALSE(s.optionFlags & kMaximized);
  EXPECT_EQ(s.windowLeft, kUseDefaultPosition);
  EXPECT_EQ(s.windowWidth, kUseDefaultPosition);
  EXPECT_FALSE(isStoredPlacementUsable(s, 1024, 768));

  // The four numbers are edges, not sizes: 850 - 50 gives the width 800 and 660 - 60 the height
  // 600.
  recordPlacement(&s, 50, 60, 850, 660, true);
  EXPECT_EQ(s.windowLeft, 50);
  EXPECT_EQ(s.windowTop, 60);
  EXPECT_EQ(s.windowWidth, 800);
  EXPECT_EQ(s.windowHeight, 600);
  EXPECT_TRUE(s.optionFlags & kMaximized);
  // The same rectangle once more, not maximized: the flag has to be cleared as well as set.
  recordPlacement(&s, 50, 60, 850, 660, false);
  EXPECT_FALSE(s.optionFlags & kMaximized);
}
