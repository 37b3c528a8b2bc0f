#include <windows.h>
#include <gtest/gtest.h>
#include <shellapi.h>
#include <string.h>

#include <string>
#include <vector>

#include "app/store_links_win32.h"
#include "cache/cache_loader.h"
#include "cache/document_store.h"
#include "cache/preparation.h"
#include "cache/type_table.h"
#include "desktop_input_lock_win32.h"
#include "registry_sandbox_win32.h"
#include "test_paths.h"
#include "test_window_class_win32.h"
#include "toolkit/shell_icons_win32.h"
#include "toolkit/work_listener_win32.h"

namespace {

struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<Received> received;

LRESULT CALLBACK recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER + 111 && message <= WM_USER + 114) {
    received.push_back({message, wParam, lParam});
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND makeRecordingWindow(const TestWindowClass& recorderClass) {
  return CreateWindowExA(0, recorderClass.name(), "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// The small system icon index the shell gives a name; -1 when it gives none.
int shellIconOf(const char* name, DWORD attributes, UINT flags) {
  SHFILEINFOA info = {};
  if (!SHGetFileInfoA(name, attributes, &info, sizeof info, flags | SHGFI_SYSICONINDEX | SHGFI_SMALLICON)) return -1;
  return info.iIcon;
}

}  // namespace

TEST(CacheShell, TheWorkerPostsItsMessagesToTheWindow) {
  TestWindowClass recorderClass("QV_WorkRecorder", recordingProcedure);
  HWND window = makeRecordingWindow(recorderClass);
  ASSERT_NE(window, nullptr);
  DocumentStore store(joinPath(makeScratchFolder(), "ZEVO.INI").c_str());
  std::string cache = fixturePath("store_many_hosts");
  FixedCacheDirectory source(cache.c_str());
  store.directorySource = &source;
  WindowWorkListener listener(window);
  received.clear();
  ASSERT_EQ(loadCache(&store, &listener), 0);
  // WM_WORK_BEGIN arrived before loadCache returned, synchronously.
  ASSERT_GE(received.size(), 1u);
  EXPECT_EQ(received[0].message, static_cast<UINT>(WM_USER + 111));
  EXPECT_EQ(received[0].lParam, 200);
  pumpUntil(20000, [] { return !received.empty() && received.back().message == WM_USER + 114; });
  ASSERT_EQ(received.size(), 203u);
  EXPECT_EQ(received[1].message, static_cast<UINT>(WM_USER + 112));
  EXPECT_EQ(received[1].wParam, 1u);
  for (size_t i = 2; i < 202; ++i) EXPECT_EQ(received[i].message, static_cast<UINT>(WM_USER + 113));
  EXPECT_EQ(received[202].message, static_cast<UINT>(WM_USER + 114));
  platform::waitForThread(store.workerThread);
  EXPECT_EQ(workerBusy(&store), 0);
  DestroyWindow(window);
}

TEST(CacheShell, TypeIconsComeFromATemporaryFileThatIsGoneAfterwards) {
  installShellIcons();
  DocumentStore store(joinPath(makeScratchFolder(), "ZEVO.INI").c_str());
  EXPECT_EQ(store.status(), 0);
  char folder[MAX_PATH];
  ASSERT_NE(GetTempPathA(MAX_PATH, folder), 0u);
  for (const char* extension : {"xbm", "tmp"}) {
    std::string pattern = std::string(folder) + "zvs*." + extension;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << found.cFileName;
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
  }
  // Each built-in type has the icon the shell gives its extension, asked
  // here without a file. (A new Wine prefix associates no icon with any of
  // them: all are the default document's.)
  const MimeTypeTable& table = mimeTypeTable();
  for (const MimeTypeTable::Row& row : table.rows) {
    int expected = shellIconOf(row.extension, FILE_ATTRIBUTE_NORMAL, SHGFI_USEFILEATTRIBUTES);
    ASSERT_GE(expected, 0) << row.type;
    EXPECT_EQ(row.icon, expected) << row.type;
  }
  // An existing file asks the shell itself: a file of an unusual type gets
  // the shell's answer, and so does a folder, whose icon is not the
  // document's (0 would be the answer of a failed request).
  std::string scratch = makeScratchFolder();
  std::string file = joinPath(scratch, "PIC.PNG");
  ASSERT_TRUE(writeTestFile(file, "png"));
  EXPECT_EQ(smallIconOfFile(file.c_str()), shellIconOf(file.c_str(), 0, 0));
  int folderIcon = shellIconOf(scratch.c_str(), 0, 0);
  ASSERT_GT(folderIcon, 0);
  EXPECT_EQ(smallIconOfFile(scratch.c_str()), folderIcon);
  setShellIcons(nullptr);
}

// Without a browser profile the program's own "Cache" value names the
// directory; one that is not a cache keeps the store's former directory.
TEST(CacheShell, TheProfileLayerNamesTheCacheDirectory) {
  RegistrySandbox sandbox;
  std::string cache = fixturePath("store_listing");
  sandbox.setString(RegistryRoot::CurrentUser, kProgramKey, "Cache", cache.c_str());
  DocumentStore store(joinPath(makeScratchFolder(), "ZEVO.INI").c_str());
  store.directorySource = programCacheDirectorySource();
  ASSERT_EQ(loadDocuments(&store), 0);
  EXPECT_STREQ(store.cacheDirectory(), cache.c_str());
  EXPECT_EQ(store.cacheRoot.count(), 5);

  sandbox.setString(RegistryRoot::CurrentUser, kProgramKey, "Cache", fixturePath("no-such-cache").c_str());
  EXPECT_EQ(loadDocuments(&store), kNoValidCacheDirectory);
  EXPECT_STREQ(store.cacheDirectory(), cache.c_str());
}
