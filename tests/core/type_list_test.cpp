#include "cache/type_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TypeList::Type found(TypeList& types, const std::string& type,
                     TypeList::Numbering numbering = TypeList::Numbering::AtOnce) {
  TypeList::Type result{nullptr, -99};
  EXPECT_TRUE(types.find(type.c_str(), numbering, &result)) << type;
  return result;
}

std::vector<std::string> names(const TypeList& types) {
  std::vector<std::string> all;
  for (int32_t i = 0; i < types.count(); ++i) all.push_back(types.at(i)->name());
  return all;
}

}  // namespace

// Types that compare equal without regard to case are one type, under the
// spelling met first; the numbers follow the order of first appearance.
TEST(TypeList, FindsTypesWithoutRegardToCase) {
  TypeList types;
  ASSERT_EQ(types.status(), 0);
  struct Case {
    const char* type;
    int32_t number;
    const char* listed;
  } cases[] = {
      {"text/html", 0, "text/html"},
      {"image/png", 1, "image/png"},
      {"TEXT/HTML", 0, "text/html"},
      {"Image/PNG", 1, "image/png"},
      {"", 2, ""},
      {"image/x-\xC9t\xC9", 3, "image/x-\xC9t\xC9"},
      {"IMAGE/X-\xE9T\xE9", 3, "image/x-\xC9t\xC9"},
      {"image/pngx", 4, "image/pngx"},
  };
  for (const Case& c : cases) {
    TypeList::Type type = found(types, c.type);
    EXPECT_EQ(type.number, c.number) << c.type;
    EXPECT_STREQ(type.name, c.listed) << c.type;
  }
  EXPECT_EQ(types.count(), 5);
  EXPECT_EQ(foldedTypeHash("Text/HTML"), foldedTypeHash("text/html"));
}

// Many types (a damaged index may hold tens of thousands): every one keeps
// its number while the index grows, and is found in any spelling.
TEST(TypeList, KeepsTheNumbersOfManyTypes) {
  TypeList types;
  constexpr int32_t kCount = 5000;
  for (int32_t i = 0; i < kCount; ++i) EXPECT_EQ(found(types, "application/x-" + std::to_string(i)).number, i);
  for (int32_t i = kCount - 1; i >= 0; --i) {
    EXPECT_EQ(found(types, "APPLICATION/X-" + std::to_string(i)).number, i);
  }
  EXPECT_EQ(types.count(), kCount);
}

// During a reading a new type waits: its documents carry provisional
// numbers in reading order, and the types are numbered in the order of
// their first kept document; a type no kept document has is forgotten.
TEST(TypeList, WaitingTypesAreNumberedByTheirFirstKeptDocument) {
  TypeList types;
  found(types, "text/html");
  const auto kWhenKept = TypeList::Numbering::WhenKept;
  // Documents in reading order: their type and whether the store keeps them.
  struct Read {
    const char* type;
    bool kept;
  } reading[] = {
      {"image/png", false},  {"text/html", true},   {"audio/basic", true},  {"IMAGE/PNG", true},
      {"video/mpeg", false}, {"audio/BASIC", true}, {"text/x-lost", false},
  };
  std::vector<TypeList::Type> documents;
  for (const Read& r : reading) documents.push_back(found(types, r.type, kWhenKept));
  EXPECT_EQ(documents[1].number, 0);
  for (size_t i : {0, 2, 3, 4, 5, 6}) EXPECT_LT(documents[i].number, 0) << i;
  EXPECT_STREQ(documents[3].name, "image/png");
  EXPECT_EQ(types.count(), 1);
  for (size_t i = 0; i < documents.size(); ++i) {
    if (reading[i].kept) types.noteKept(documents[i].number);
  }
  types.numberWaitingTypes();
  EXPECT_EQ(names(types), (std::vector<std::string>{"text/html", "audio/basic", "image/png"}));
  const int32_t settled[] = {2, 0, 1, 2, -1, 1, -1};
  for (size_t i = 0; i < documents.size(); ++i) EXPECT_EQ(types.settledNumber(documents[i].number), settled[i]) << i;
  types.endReading();
  // Forgotten types come back as new ones; numbered ones stay.
  EXPECT_EQ(found(types, "video/mpeg").number, 3);
  EXPECT_EQ(found(types, "Audio/Basic", kWhenKept).number, 1);
}

TEST(TypeList, AWaitingTypeFoundAtOnceIsNumberedThen) {
  TypeList types;
  TypeList::Type waiting = found(types, "image/png", TypeList::Numbering::WhenKept);
  EXPECT_LT(waiting.number, 0);
  EXPECT_EQ(found(types, "image/png").number, 0);
  EXPECT_EQ(found(types, "IMAGE/png", TypeList::Numbering::WhenKept).number, 0);
  types.numberWaitingTypes();
  types.endReading();
  EXPECT_EQ(names(types), std::vector<std::string>{"image/png"});
}
