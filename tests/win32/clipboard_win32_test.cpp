#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actions/ole_session_win32.h"
#include "actions/transfer_win32.h"
#include "cache/store_lock.h"
#include "other_process_win32.h"
#include "peer_programs_win32.h"
#include "resource.h"
#include "transfer_views_fixture_win32.h"

namespace {

using Texts = std::vector<std::string>;

// The clipboard, which every Wine process of the display shares, is read
// by another program.
class ClipboardCopy : public TransferViewsTest {
 protected:
  SharedResourceLock clipboardLock{kClipboardLock};

  // What the test copied does not stay for the tests after it.
  void TearDown() override {
    TransferViewsTest::TearDown();
    emptyClipboard();
  }
  // What another program reads from the clipboard, line by line.
  static Texts readByAnotherProgram() {
    OtherProcessRun run = runOtherProcess("\"" + peerProgram("clipboard_files_reader.exe") + "\"");
    EXPECT_EQ(run.exitCode, 0u);
    return run.lines;
  }
  void reloadTheCache() {
    SendMessageA(list(), LVM_DELETEALLITEMS, 0, 0);
    ASSERT_EQ(loadDocuments(&store()), kSuccess);
    refreshViews(kRefreshCacheRoot | kRefreshSearchResults | kRefreshList);
  }

  static std::string hex(const std::string& bytes) {
    std::string text;
    char digits[3];
    for (unsigned char c : bytes) {
      snprintf(digits, sizeof digits, "%02x", c);
      text += digits;
    }
    return text;
  }
};

TEST_F(ClipboardCopy, AnotherProgramReadsTheFilesAlsoAfterAReloadAndAfterTheEnd) {
  selectOnly({"http://www.gamma.com/Page.htm", "http://www.alpha.com/docs/page.htm", "http://www.alpha.com/logo.gif"});
  SetFocus(list());
  command(IDM_COPY);

  // In list order (by URL); the two pages are named alike but for case, so
  // the second one gets a number.
  const char* files[] = {"M0000001.HTM", "M0000005.GIF", "M0000003.HTM"};
  std::string list;
  for (const char* file : files) list += cachePath(file) + '\0';
  Texts expected = {"result drop 0x00000000",
                    "result filename 0x00000000",
                    "result map 0x00000000",
                    "result idlist 0x00000000",
                    "header " + hex(std::string("\x14\0\0\0", 4) + std::string(16, '\0')),
                    "list " + hex(list + '\0')};
  for (const char* file : files) expected.push_back("drop " + cachePath(file));
  expected.push_back("filename " + cachePath(files[0]));
  for (const char* name : {"page.htm", "logo.gif", "Page (1).htm"}) expected.push_back(std::string("map ") + name);
  expected.push_back("idlist " + fixturePath("transfer"));
  for (const char* file : files) expected.push_back("idlist " + cachePath(file));

  EXPECT_EQ(readByAnotherProgram(), expected);
  reloadTheCache();
  EXPECT_EQ(readByAnotherProgram(), expected) << "after a reload";
  // The end of the program flushes the clipboard: every format is rendered
  // and stays when the program is gone.
  shutdownOle();
  EXPECT_EQ(readByAnotherProgram(), expected) << "after the end";
}

TEST_F(ClipboardCopy, DeletedDocumentsAreLeftOutAndAloneCopyNothing) {
  // Something of another program's on the clipboard first.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 6);
  memcpy(GlobalLock(text), "other", 6);
  GlobalUnlock(text);
  SetClipboardData(CF_TEXT, text);
  CloseClipboard();

  Document* gone = cacheDocument("http://www.delta.com/report.html");
  changeFlagsLocked(gone, item_flags::kDeleted, 0);
  selectOnly({"http://www.delta.com/report.html"});
  // Copy is greyed for such a selection; the transfer itself refuses too.
  SetFocus(list());
  command(IDM_COPY);
  transferSelection(kTransferToClipboard);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP));

  selectOnly({"http://www.delta.com/report.html", "http://www.beta.com/PAGE.HTM"});
  command(IDM_COPY);
  Texts lines = readByAnotherProgram();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "drop " + cachePath("M0000002.HTM")), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "drop " + cachePath("M0000006.HTM")), lines.end());
}

}  // namespace
