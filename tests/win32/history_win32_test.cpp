/*
 * Checks a most recently used list that lives in a sandboxed registry key and is shown in a real
 * combo box. The value "MRUList" is a string of letters, most recent first, and each letter names
 * the value that holds its text. Tests write a list directly or enter texts through a load
 * followed by an add, then compare the registry and the combo box with what they expect.
 */
#include "app/history_win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings_registry_win32.h"
#include "registry_sandbox_win32.h"

namespace {

// Ends in the same name that the tests pass to loadHistory and addToHistory, so both sides work on
// one key.
const std::string kListKey = std::string(kProgramKey) + "\\FindHistory";

class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    combo_ = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWN, 0, 0, 200, 200, frame_, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    // Checking the combo box covers the frame too: a child window cannot be created without its
    // parent.
    ASSERT_NE(combo_, nullptr);
  }
  // Destroying the frame destroys the combo box with it.
  void TearDown() override { DestroyWindow(frame_); }

  // Writes the order and the texts independently and removes nothing, so letters left from an
  // earlier call keep their values.
  void store(const char* order, const std::vector<std::pair<char, std::string>>& entries) {
    registry_.setString(RegistryRoot::CurrentUser, kListKey.c_str(), "MRUList", order);
    for (const auto& entry : entries) {
      char name[2] = {entry.first, 0};
      registry_.setString(RegistryRoot::CurrentUser, kListKey.c_str(), name, entry.second.c_str());
    }
  }
  std::string stored(const char* name) const {
    std::string value = registry_.value(RegistryRoot::CurrentUser, kListKey.c_str(), name);
    // The sandbox returns strings with their terminating NUL; one is dropped so that tests can
    // compare plain text.
    if (!value.empty() && value.back() == 0) value.pop_back();
    return value;
  }
  std::string letter(char c) const { return stored(std::string(1, c).c_str()); }
  std::vector<std::string> comboEntries() const {
    std::vector<std::string> entries;
    LRESULT count = SendMessageA(combo_, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      char text[300];
      SendMessageA(combo_, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      entries.push_back(text);
    }
    return entries;
  }
  std::string editText() const {
    char text[300];
    GetWindowTextA(combo_, text, sizeof text);
    return text;
  }
  // Loads first, so that the combo box matches the registry, then replaces the edit text that
  // loading has set. The list is limited to 10 entries.
  void enter(const std::string& text) {
    loadHistory("FindHistory", combo_);
    SetWindowTextA(combo_, text.c_str());
    addToHistory("FindHistory", 10, combo_);
  }

  RegistrySandbox registry_;
  HWND frame_ = nullptr;
  HWND combo_ = nullptr;
};

}  // namespace

TEST_F(HistoryTest, NoListLoadsNothing) {
  // This leftover entry shows that loading clears the combo box even when no list is stored.
  SendMessageA(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("old"));
  EXPECT_EQ(loadHistory("FindHistory", combo_), 0);
  EXPECT_TRUE(comboEntries().empty());
}

TEST_F(HistoryTest, LoadsInOrderSkippingEmptyAndOverlongEntries) {
  std::string overlong(300, 'o');
  store("dcba", {{'a', "alpha"}, {'b', ""}, {'c', overlong}, {'d', "delta"}});
  // The result counts the letters in the order, 4, although only two entries are fit to be listed.
  EXPECT_EQ(loadHistory("FindHistory", combo_), 4);
  EXPECT_EQ(comboEntries(), (std::vector<std::string>{"delta", "alpha"}));
  EXPECT_EQ(editText(), "delta");

  // An order longer than 26 letters counts as missing.
  store("abcdefghijklmnopqrstuvwxyza", {});
  EXPECT_EQ(loadHistory("FindHistory", combo_), 0);
}

TEST_F(HistoryTest, TenEntriesThenTheEleventhReplacesTheLeastRecent) {
  for (int i = 0; i < 10; ++i) enter("entry " + std::to_string(i));
  // Letters are handed out from 'a' upwards and each new one goes to the front, so the order reads
  // backwards.
  EXPECT_EQ(stored("MRUList"), "jihgfedcba");
  EXPECT_EQ(letter('a'), "entry 0");
  EXPECT_EQ(letter('j'), "entry 9");

  enter("entry 10");
  // At the limit the last letter, 'a', is reused: its text is overwritten and it moves to the
  // front.
  EXPECT_EQ(stored("MRUList"), "ajihgfedcb");
  EXPECT_EQ(letter('a'), "entry 10");
  EXPECT_EQ(loadHistory("FindHistory", combo_), 10);
  EXPECT_EQ(comboEntries().front(), "entry 10");
  EXPECT_EQ(comboEntries().back(), "entry 1");
}

TEST_F(HistoryTest, ReenteringMovesWithoutRewritingTheText) {
  store("cba", {{'a', "alpha"}, {'b', "beta"}, {'c', "gamma"}});
  // The most recent entry again: nothing is written.
  registry_.setString(RegistryRoot::CurrentUser, kListKey.c_str(), "MRUList", "cba");
  // Matches "gamma" because entries compare without case.
  enter("GAMMA");
  EXPECT_EQ(stored("MRUList"), "cba");
  EXPECT_EQ(letter('c'), "gamma");

  // The third entry, in another letter case, moves to the front with its old
  // letter case.
  enter("ALPHA");
  EXPECT_EQ(stored("MRUList"), "acb");
  EXPECT_EQ(letter('a'), "alpha");
  // No new letter was taken, so the text was recognised as an existing entry.
  EXPECT_EQ(letter('d'), "<absent>");
}

TEST_F(HistoryTest, SkippedEntriesNeverMakeAnUpdateHitTheWrongLetter) {
  // 'b' is empty, so the combo box shows gamma, alpha: alpha is at combo
  // position 1 but at order position 2.
  store("cba", {{'a', "alpha"}, {'b', ""}, {'c', "gamma"}});
  enter("alpha");
  // Using combo position 1 directly in "cba" would have moved 'b' and given "bca".
  EXPECT_EQ(stored("MRUList"), "acb");
  EXPECT_EQ(letter('a'), "alpha");
  EXPECT_EQ(letter('b'), "");
  EXPECT_EQ(letter('c'), "gamma");

  // A new text takes the next free letter, never one in use.
  store("ca", {{'a', "alpha"}, {'c', "gamma"}});
  // 'b' still has its empty value from the first list, but it counts as free because the order no
  // longer names it.
  enter("new");
  EXPECT_EQ(stored("MRUList"), "bca");
  EXPECT_EQ(letter('b'), "new");
  EXPECT_EQ(letter('c'), "gamma");
}

TEST_F(HistoryTest, AnEntryChangedByAnotherInstanceIsNotMoved) {
  store("ba", {{'a', "alpha"}, {'b', "beta"}});
  loadHistory("FindHistory", combo_);
  // Meanwhile another instance stored another text under 'a'.
  registry_.setString(RegistryRoot::CurrentUser, kListKey.c_str(), "a", "other");
  SetWindowTextA(combo_, "alpha");
  addToHistory("FindHistory", 10, combo_);
  // The combo box still lists "alpha", but 'a' now holds another text, so "alpha" is stored as a
  // new entry under 'c' and 'a' keeps its place.
  EXPECT_EQ(stored("MRUList"), "cba");
  EXPECT_EQ(letter('c'), "alpha");
  EXPECT_EQ(letter('a'), "other");
}
