#include "actions/global_buffer.h"

#include <gtest/gtest.h>
#include <stdint.h>

#include <string>

namespace {

// The used bytes and the four that must follow them.
std::string contentsWithClosing(const GlobalBuffer& buffer) { return std::string(buffer.data, buffer.used + 4); }

std::string zeros(size_t count) { return std::string(count, '\0'); }

// Releases what a test left in the buffer, as its owner would.
struct OwnedBuffer {
  GlobalBuffer buffer;
  ~OwnedBuffer() {
    freeBuffer(&buffer);
    setSeparator(&buffer, nullptr);
  }
};

}  // namespace

TEST(GlobalBuffer, SeparatorsMakeTheListsTheirReceiversRead) {
  struct Case {
    const char* separator;  // null: none
    std::string expected;   // the used bytes
  } cases[] = {
      // Shell file lists: NUL after each, the closing zeros end the list.
      {"", std::string("first\0second\0\0", 14)},
      {"\r\n", "first\r\nsecond\r\n\r\n"},
      {nullptr, "firstsecond"},
  };
  for (const Case& c : cases) {
    OwnedBuffer owned;
    GlobalBuffer& buffer = owned.buffer;
    ASSERT_TRUE(setSeparator(&buffer, c.separator));
    ASSERT_TRUE(appendText(&buffer, "first"));
    ASSERT_TRUE(appendText(&buffer, "second"));
    // An absent text appends the separator alone.
    ASSERT_TRUE(appendText(&buffer, nullptr));
    EXPECT_EQ(buffer.used, c.expected.size()) << (c.separator ? c.separator : "(none)");
    EXPECT_EQ(contentsWithClosing(buffer), c.expected + zeros(4));
  }
}

TEST(GlobalBuffer, GrowsByTheNeedOrByAKilobyteKeepingItsContents) {
  OwnedBuffer owned;
  GlobalBuffer& buffer = owned.buffer;
  ASSERT_TRUE(setSeparator(&buffer, ";"));
  ASSERT_TRUE(appendText(&buffer, "abc"));
  EXPECT_EQ(buffer.capacity, 1024u);
  EXPECT_GE(platform::sharedMemorySize(buffer.memory), 1024u);

  // A text larger than a kilobyte grows the block by what it needs.
  std::string large(3000, 'x');
  ASSERT_TRUE(appendText(&buffer, large.c_str()));
  EXPECT_EQ(buffer.capacity, 1024u + 3000 + 1 + 4);

  // Many small appends across the block's end: every byte survives each
  // move of the block, and the closing zeros follow each append.
  std::string expected = "abc;" + large + ";";
  for (int i = 0; i < 500; ++i) {
    std::string text = std::to_string(i * 7919);
    ASSERT_TRUE(appendText(&buffer, text.c_str()));
    expected += text + ";";
    ASSERT_EQ(contentsWithClosing(buffer), expected + zeros(4)) << i;
    ASSERT_LE(buffer.used + 4, buffer.capacity);
  }
}

TEST(GlobalBuffer, BytesAndReservedZerosSitBetweenTextsWithoutSeparator) {
  OwnedBuffer owned;
  GlobalBuffer& buffer = owned.buffer;
  ASSERT_TRUE(setSeparator(&buffer, ""));
  ASSERT_TRUE(appendText(&buffer, "name"));
  // Bytes of a header with a NUL in it, then room filled in later.
  ASSERT_TRUE(appendBytes(&buffer, "x\0y", 3));
  ASSERT_TRUE(appendZeros(&buffer, 6));
  buffer.data[buffer.used - 1] = 'z';
  ASSERT_TRUE(appendBytes(&buffer, nullptr, 0));
  EXPECT_EQ(contentsWithClosing(buffer), std::string("name\0x\0y", 8) + zeros(5) + "z" + zeros(4));
}

TEST(GlobalBuffer, ReservingBeyondTheAddressRangeFailsAndChangesNothing) {
  OwnedBuffer owned;
  GlobalBuffer& buffer = owned.buffer;
  ASSERT_TRUE(setSeparator(&buffer, "\r\n"));
  ASSERT_TRUE(appendText(&buffer, "kept"));
  platform::SharedMemory* block = buffer.memory;
  uint32_t capacity = buffer.capacity;

  // Sizes that would wrap round 32 bits, which a 32-bit sum turns into a
  // small block that the copy then overruns.
  EXPECT_FALSE(appendZeros(&buffer, UINT32_MAX - 2));
  EXPECT_FALSE(appendBytes(&buffer, "", UINT32_MAX - 5));
  EXPECT_FALSE(growBuffer(&buffer, UINT32_MAX - 100));
  EXPECT_EQ(buffer.memory, block);
  EXPECT_EQ(buffer.capacity, capacity);
  EXPECT_EQ(buffer.used, 6u);
  // The old block is still locked at data and usable.
  EXPECT_EQ(contentsWithClosing(buffer), "kept\r\n" + zeros(4));
  EXPECT_TRUE(appendText(&buffer, "more"));
  EXPECT_EQ(contentsWithClosing(buffer), "kept\r\nmore\r\n" + zeros(4));
}

TEST(GlobalBuffer, DetachingHandsOverTheBlockAndKeepsTheSeparator) {
  OwnedBuffer owned;
  GlobalBuffer& buffer = owned.buffer;
  char separator[] = "|";
  ASSERT_TRUE(setSeparator(&buffer, separator));
  separator[0] = '#';  // the buffer holds a copy
  ASSERT_TRUE(appendText(&buffer, "one"));

  platform::SharedMemory* block = detachBuffer(&buffer);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(buffer.memory, nullptr);
  EXPECT_EQ(buffer.data, nullptr);
  EXPECT_EQ(buffer.capacity, 0u);
  EXPECT_EQ(buffer.used, 0u);
  const char* bytes = static_cast<const char*>(platform::lockSharedMemory(block));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(bytes, 8), std::string("one|\0\0\0\0", 8));
  platform::unlockSharedMemory(block);
  platform::freeSharedMemory(block);

  // The emptied buffer starts a new block with the same separator.
  ASSERT_TRUE(appendText(&buffer, "two"));
  EXPECT_EQ(contentsWithClosing(buffer), "two|" + zeros(4));
  freeBuffer(&buffer);
  EXPECT_EQ(buffer.memory, nullptr);
  EXPECT_EQ(detachBuffer(&buffer), nullptr);
  freeBuffer(&buffer);
  EXPECT_STREQ(buffer.separator, "|");
}
