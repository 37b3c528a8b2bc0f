#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "actions/global_buffer.h"

// The block is a real movable, shareable global block, as the clipboard and
// OLE receivers of other processes expect.
TEST(GlobalBufferWin32, TheDetachedBlockIsAMovableSharedGlobalBlock) {
  GlobalBuffer buffer;
  ASSERT_TRUE(setSeparator(&buffer, ""));
  ASSERT_TRUE(appendText(&buffer, "C:\\one.htm"));
  ASSERT_TRUE(appendText(&buffer, "C:\\two.gif"));
  HGLOBAL block = reinterpret_cast<HGLOBAL>(detachBuffer(&buffer));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);  // handed over unlocked
  EXPECT_GE(GlobalSize(block), 1024u);
  const char* bytes = static_cast<const char*>(GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(bytes, 23), std::string("C:\\one.htm\0C:\\two.gif\0\0", 23));
  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), nullptr);
  setSeparator(&buffer, nullptr);
}

// A block that cannot grow in a 32-bit address space stays as it was.
TEST(GlobalBufferWin32, AFailedGrowthKeepsTheOldBlockLocked) {
  GlobalBuffer buffer;
  ASSERT_TRUE(appendText(&buffer, "kept"));
  platform::SharedMemory* block = buffer.memory;
  EXPECT_FALSE(growBuffer(&buffer, 0xC0000000u));
  EXPECT_EQ(buffer.memory, block);
  EXPECT_EQ(buffer.capacity, 1024u);
  ASSERT_NE(buffer.data, nullptr);
  EXPECT_EQ(GlobalFlags(reinterpret_cast<HGLOBAL>(block)) & GMEM_LOCKCOUNT, 1u);
  EXPECT_EQ(std::string(buffer.data, 8), std::string("kept\0\0\0\0", 8));
  EXPECT_TRUE(appendText(&buffer, "more"));
  EXPECT_EQ(std::string(buffer.data, 12), std::string("keptmore\0\0\0\0", 12));
  freeBuffer(&buffer);
}
