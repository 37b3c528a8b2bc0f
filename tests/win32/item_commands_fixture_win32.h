#pragma once
// The real main window over a copy of the item-commands fixture in the
// test's scratch folder (in a folder whose name has a space), so that a test
// may delete its files; with readers of the selection and the clipboard.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "peer_programs_win32.h"
#include "resource.h"
#include "views_fixture_win32.h"

class ItemCommandsTest : public ViewsTest {
 protected:
  const char* cacheName() const override { return "item_commands"; }

  std::string cacheDirectoryFor(const std::string& scratch) override {
    std::string copy = joinPath(scratch, "cache copy");
    CreateDirectoryA(copy.c_str(), nullptr);
    std::string fixture = fixturePath(cacheName());
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(joinPath(fixture, "*").c_str(), &found);
    EXPECT_NE(search, INVALID_HANDLE_VALUE);
    if (search == INVALID_HANDLE_VALUE) return copy;
    do {
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      EXPECT_TRUE(copyTestFile(joinPath(fixture, found.cFileName), joinPath(copy, found.cFileName)));
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return copy;
  }

  std::string cacheFile(const char* name) const { return joinPath(cacheDirectory(), name); }
  static bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

  // Selects exactly the list items of these URLs and gives the list the
  // focus.
  void selectOnly(const std::vector<std::string>& urls) {
    for (int i = 0; i < listCount(); ++i) setSelected(i, false);
    for (const std::string& url : urls) {
      int item = indexOfUrl(url);
      ASSERT_GE(item, 0) << url;
      setSelected(item, true);
    }
    SetFocus(list());
  }
  std::vector<std::string> selectedUrls() const {
    std::vector<std::string> urls;
    for (int i = 0; i < listCount(); ++i) {
      if (isSelected(i)) urls.push_back(listDocument(i)->name());
    }
    return urls;
  }
  void focusDomain(const std::string& host) {
    selectDomain(host);
    SetFocus(tree());
  }
  bool hasFlag(const char* url, uint32_t flag) { return (cacheDocument(url)->flags() & flag) != 0; }
};
