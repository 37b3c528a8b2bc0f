// The case-blind comparison orders every sorted list and search on POSIX:
// it must give the sign of the byte order of the two texts lowered through
// the fold table, for any bytes, at any length.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

int referenceCompare(const unsigned char* fold, const std::string& a, const std::string& b) {
  for (size_t i = 0;; ++i) {
    int difference = fold[static_cast<unsigned char>(a.c_str()[i])] - fold[static_cast<unsigned char>(b.c_str()[i])];
    if (difference) return difference > 0 ? 1 : -1;
    if (!a.c_str()[i]) return 0;
  }
}

// The code page's case pairs, bytes that fold to nothing else (0xD7, 0xF7,
// 0xDF, 0x80 and the controls), the highest byte and its pair.
const unsigned char kEdgeBytes[] = {'a', 'A', 'z', 'Z', '@', '[', '`', '{', 0x01, 0x7F, 0x80, 0x8A, 0x9A, 0x8C, 0x9C,
                                    0x8E, 0x9E, 0x9F, 0xFF, 0xC0, 0xE0, 0xD6, 0xF6, 0xD7, 0xF7, 0xD8, 0xF8, 0xDE, 0xFE,
                                    0xDF, 0xBF};

}  // namespace

TEST(FoldedCompare, GivesTheOrderOfTheLoweredBytesForEveryPairOfBytes) {
  const unsigned char* fold = platform::collationFoldTable();
  if (!fold) GTEST_SKIP() << "the system's collation decides here";
  for (int first = 1; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      // At every place of the run walked at a time, and as the last byte.
      for (size_t head = 0; head < 6; ++head) {
        std::string a = std::string(head, 'q') + static_cast<char>(first);
        std::string b = std::string(head, 'Q') + (second ? std::string(1, static_cast<char>(second)) : std::string());
        ASSERT_EQ(platform::compareTextNoCase(a.c_str(), b.c_str()), referenceCompare(fold, a, b))
            << first << " " << second << " " << head;
        ASSERT_EQ(platform::compareTextNoCase(b.c_str(), a.c_str()), referenceCompare(fold, b, a))
            << first << " " << second << " " << head;
      }
    }
  }
}

TEST(FoldedCompare, GivesTheOrderOfTheLoweredBytesForRandomTexts) {
  const unsigned char* fold = platform::collationFoldTable();
  if (!fold) GTEST_SKIP() << "the system's collation decides here";
  std::mt19937 random(1252);
  for (int round = 0; round < 200000; ++round) {
    std::string a, b;
    size_t length = random() % 14;
    bool edges = round % 2 == 0;
    for (size_t i = 0; i < length; ++i) {
      unsigned char byte = edges ? kEdgeBytes[random() % sizeof kEdgeBytes] : static_cast<unsigned char>(1 + random() % 255);
      a += static_cast<char>(byte);
      // Mostly the same byte, or its other case, so that texts part late.
      unsigned char other = random() % 4 ? byte : (edges ? kEdgeBytes[random() % sizeof kEdgeBytes] : byte ^ 0x20);
      if (other) b += static_cast<char>(other);
    }
    if (random() % 3 == 0) b.resize(random() % (b.size() + 1));
    ASSERT_EQ(platform::compareTextNoCase(a.c_str(), b.c_str()), referenceCompare(fold, a, b)) << a << " | " << b;
    ASSERT_EQ(platform::compareTextNoCase(b.c_str(), a.c_str()), referenceCompare(fold, b, a)) << a << " | " << b;
    ASSERT_EQ(platform::compareTextNoCase(a.c_str(), a.c_str()), 0);
  }
}
