// The records left inside a live page: in its free gap and named by the
// slots past its count, on pages made by hand as the library lays them out.
#include "cache/leftover_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/index_files.h"

using namespace index_testing;

namespace {

struct Found {
  std::string url;
  std::string file;
  LeftoverSpot spot;
  uint32_t offset;
  bool operator==(const Found& other) const {
    return url == other.url && file == other.file && spot == other.spot && offset == other.offset;
  }
};

std::vector<Found> leftoversOf(const Bytes& page, bool bigEndian = false) {
  std::vector<Found> found;
  bool done = findLeftoverRecords(
      page.data(), static_cast<uint32_t>(page.size()), bigEndian,
      [](const LeftoverRecord& leftover, void* user) {
        static_cast<std::vector<Found>*>(user)->push_back(
            Found{leftover.url, leftover.record.localFileName, leftover.spot, leftover.offset});
        return true;
      },
      &found);
  EXPECT_TRUE(done);
  return found;
}

// Two live pairs, whose lowest data lies at kLow.
Bytes livePage() {
  return makePage(kPage, {makePair("http://a.test/", "LIVE1.HTM"), makePair("http://a.test/b", "LIVE2.HTM")});
}

uint32_t lowestData(const Bytes& page) { return static_cast<uint32_t>(page[8] | page[9] << 8); }

// Writes bytes at an offset of the page.
void place(Bytes& page, uint32_t at, const Bytes& bytes) { std::copy(bytes.begin(), bytes.end(), page.begin() + at); }

Bytes recordOf(const std::string& file, uint32_t version = 3) {
  RecordShape shape;
  shape.file = file;
  Bytes record = makeRecord(shape);
  record[4] = static_cast<uint8_t>(version);
  return record;
}

// An older pair, its record then its key, right below the live pairs; where
// its record begins.
uint32_t placePairBelowTheLive(Bytes& page, const Bytes& record, const Bytes& key) {
  const uint32_t at = lowestData(page) - static_cast<uint32_t>(record.size() + key.size());
  place(page, at, record);
  place(page, at + static_cast<uint32_t>(record.size()), key);
  return at;
}

}  // namespace

TEST(LeftoverRecords, FindsRecordsInTheFreeGapWithOrWithoutTheirKeys) {
  Bytes page = livePage();
  // One right below the live pairs with its key, one lower without.
  const uint32_t withKey = placePairBelowTheLive(page, recordOf("OLD1.HTM"), makeKey("http://a.test/"));
  Bytes bare = recordOf("OLD2.HTM");
  place(page, 1000, bare);
  const std::vector<Found> expected = {{"", "OLD2.HTM", LeftoverSpot::FreeGap, 1000},
                                       {"http://a.test/", "OLD1.HTM", LeftoverSpot::FreeGap, withKey}};
  EXPECT_EQ(leftoversOf(page), expected);
}

TEST(LeftoverRecords, RefusesBytesThatAreNoRecord) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes tooLarge = recordOf("BIG.HTM");
  tooLarge[0] = 0x11;
  tooLarge[1] = 0x27;  // 10,001 bytes
  Bytes lengthOff = recordOf("OFF.HTM");
  lengthOff[0] = static_cast<uint8_t>(lengthOff[0] + 1);
  const Case cases[] = {
      {"version 6", recordOf("V6.HTM", 6)},
      {"version 2", recordOf("V2.HTM", 2)},
      {"a size past the gap", tooLarge},
      {"a size that is not its fields'", lengthOff},
  };
  for (const Case& c : cases) {
    Bytes page = livePage();
    // Right below the live pairs, so that a longer size runs into them.
    place(page, lowestData(page) - static_cast<uint32_t>(c.bytes.size()), c.bytes);
    EXPECT_TRUE(leftoversOf(page).empty()) << c.what;
  }
}

TEST(LeftoverRecords, SlotsPastTheCountNameOlderPairsOnceEach) {
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    Bytes page = livePage();
    Bytes old = recordOf("SLOT.HTM");
    const uint32_t data = placePairBelowTheLive(page, old, makeKey("http://a.test/c"));
    // The count is 4: the two words behind the table are 5 and 6; a slot
    // naming a live pair, then one naming the older pair, then garbage. The
    // page walk has put the table and those two words in little-endian
    // order; the words past them keep the page's order.
    auto word = [&](uint32_t index, uint32_t value) {
      if (bigEndian && index > 6) {
        page[2 * index] = static_cast<uint8_t>(value >> 8);
        page[2 * index + 1] = static_cast<uint8_t>(value);
      } else {
        put16(page, 2 * index, static_cast<uint16_t>(value));
      }
    };
    word(7, static_cast<uint32_t>(page[2] | page[3] << 8));
    word(8, static_cast<uint32_t>(page[4] | page[5] << 8));
    word(9, data + static_cast<uint32_t>(old.size()));
    word(10, data);
    word(11, 0xFFFF);
    word(12, 17);
    // Found by the slot and in the gap: told once, as the slot's.
    const std::vector<Found> expected = {{"http://a.test/c", "SLOT.HTM", LeftoverSpot::SlotPastCount, data}};
    EXPECT_EQ(leftoversOf(page, bigEndian), expected);
  }
}

TEST(LeftoverRecords, PagesThatAreNotPlainPairsAreNotSearched) {
  Bytes page = livePage();
  place(page, 1000, recordOf("OLD.HTM"));
  ASSERT_EQ(leftoversOf(page).size(), 1u);
  struct Case {
    const char* what;
    uint32_t word;
    uint16_t value;
  } cases[] = {
      {"an odd count", 0, 3},
      {"a big item's marker", 4, 2},
      {"a data offset above its key", 2, 4095},
      {"a count past the page", 0, 4000},
  };
  for (const Case& c : cases) {
    Bytes damaged = page;
    put16(damaged, 2 * c.word, c.value);
    EXPECT_TRUE(leftoversOf(damaged).empty()) << c.what;
  }
  // An empty page's gap is the whole page.
  Bytes empty(kPage, 0);
  place(empty, 2000, recordOf("GONE.HTM"));
  const std::vector<Found> expected = {{"", "GONE.HTM", LeftoverSpot::FreeGap, 2000}};
  EXPECT_EQ(leftoversOf(empty), expected);
}
