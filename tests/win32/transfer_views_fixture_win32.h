#pragma once
// The real main window over the fixture cache "transfer" with OLE as the
// program starts it, for the tests of what leaves the program as files:
// the cache root selected, its documents listed by URL, no listtips (drags
// move the pointer over the list).
#include <windows.h>

#include <string>
#include <vector>

#include "actions/ole_session_win32.h"
#include "views_fixture_win32.h"

class TransferViewsTest : public ViewsTest {
 protected:
  using Texts = std::vector<std::string>;

  void SetUp() override {
    ASSERT_TRUE(initOle());
    ViewsTest::SetUp();
    if (HasFatalFailure()) return;
    selectCacheRoot();
  }
  void TearDown() override {
    ViewsTest::TearDown();
    shutdownOle();
  }
  const char* cacheName() const override { return "transfer"; }
  void adjustSettings(Settings& settings) override {
    settings.documentSortKey = 3;
    settings.optionFlags &= ~settings_flags::kShowListtips;
  }

  void selectOnly(const Texts& urls) {
    for (int i = 0; i < listCount(); ++i) setSelected(i, false);
    for (const std::string& url : urls) {
      int index = indexOfUrl(url);
      ASSERT_GE(index, 0) << url;
      setSelected(index, true);
    }
  }
  static std::string cachePath(const char* file) { return joinPath(fixturePath("transfer"), file); }
};
