#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/test_paths.h"
#include "extract/file_helpers.h"
#include "toolkit/file_helpers_win32.h"

TEST(FileHelpersWin32, CopyOntoAFileLockedAgainstWritingFails) {
  std::string folder = makeScratchFolder();
  std::string source = joinPath(folder, "source.htm");
  std::string target = joinPath(folder, "locked.htm");
  ASSERT_TRUE(writeTestFile(source, "new text"));
  ASSERT_TRUE(writeTestFile(target, "old text"));
  // Sharing for reading only makes every attempt to open the file for writing fail while this
  // handle is open.
  HANDLE lock = CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  EXPECT_EQ(copyFile(source.c_str(), target.c_str()), kFilesNotCopied);
  CloseHandle(lock);
  EXPECT_EQ(readTestFile(target), "old text");
}

TEST(FileHelpersWin32, FormatResourceStringTurnsHashesIntoNuls) {
  char out[80];
  // With the buffer prefilled, a NUL that was not written shows up as an 'X' in the comparison.
  memset(out, 'X', sizeof out);
  int length = formatResourceString(9, out, sizeof out, true);
  // "(Unknown)" then "All Files (*.*)#*.*#": the filter list of a file dialog.
  const char expected[] = "(Unknown)All Files (*.*)\0*.*\0";
  // The length is 9 + 15 + 1 + 3 + 1 = 29: both replaced hashes count, the final terminator does
  // not.
  EXPECT_EQ(length, static_cast<int>(sizeof expected - 1));
  EXPECT_EQ(std::string(out, sizeof expected), std::string(expected, sizeof expected));

  // Cut to the capacity, a list still ends with two NULs.
  char small[6];
  // Six bytes less two NULs leave four characters, and the cut length is returned.
  EXPECT_EQ(formatResourceString(9, small, sizeof small, false), 4);
  EXPECT_EQ(std::string(small, 6), std::string("(Unk\0\0", 6));
}

TEST(FileHelpersWin32, FormatResourceStringFormatsItsArguments) {
  char out[64];
  formatResourceString(7, out, sizeof out, false, 42);
  EXPECT_STREQ(out, "42 Object(s)");
}

TEST(FileHelpersWin32, DefaultPumpDispatchesAndStopsAtQuit) {
  installDefaultMessagePump();
  EXPECT_TRUE(pumpMessages());
  PostQuitMessage(0);
  EXPECT_FALSE(pumpMessages());
  // The quit message was posted again for the real message loop.
  MSG message;
  // PM_REMOVE also takes the quit message out of the thread, so it cannot reach a later test.
  EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST(FileHelpersWin32, HalftoneBrushAndVersion) {
  HBRUSH brush = makeHalftoneBrush(RGB(255, 255, 255), RGB(0, 0, 0));
  ASSERT_NE(brush, nullptr);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would give a
  // monochrome copy.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT all = {0, 0, 8, 8};
  FillRect(memory, &all, brush);
  // Row 0 is 0xAA: set bits (black) at even columns, clear (white) at odd.
  EXPECT_EQ(GetPixel(memory, 0, 0) & 0xFFFFFF, RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(memory, 1, 0) & 0xFFFFFF, RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(memory, 0, 1) & 0xFFFFFF, RGB(255, 255, 255));
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  DeleteObject(brush);

  char path[MAX_PATH];
  // A null module stands for the running executable, so the version read below is the test
  // program's own.
  GetModuleFileNameA(nullptr, path, sizeof path);
  VS_FIXEDFILEINFO version = {};
  EXPECT_TRUE(readFileVersion(path, &version));
  EXPECT_EQ(HIWORD(version.dwFileVersionMS), 1u);
}
