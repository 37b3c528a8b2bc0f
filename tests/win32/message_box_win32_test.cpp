/*
 * Checks the text, caption, style, owner and result of the program's message boxes without showing
 * one. A ModalRecorder made at the start of each test catches the calls and supplies the answers,
 * so no test waits for a click.
 */
#include "app/message_box_win32.h"

#include <gtest/gtest.h>

#include <string>

#include "modal_recorder_win32.h"

TEST(MessageBoxes, ShowsTheStringWithCaptionAndStyleOfTheCode) {
  ModalRecorder recorder;
  // The handle is made up; it is only passed on and compared, so no window has to exist.
  HWND owner = reinterpret_cast<HWND>(0x1234);
  recorder.answerWith(IDOK);
  EXPECT_EQ(showMessage(owner, kNoValidCacheDirectory), IDOK);
  ASSERT_EQ(recorder.calls().size(), 1u);
  const RecordedCall& call = recorder.calls()[0];
  EXPECT_EQ(call.kind, "messageBox");
  EXPECT_EQ(call.window, owner);
  EXPECT_EQ(call.text,
            "No valid Cache Directory has been found!\n\nPlease use the Tools/Preferences command to setup a valid "
            "directory.");
  EXPECT_EQ(call.caption, "Zevoscope");
  EXPECT_EQ(call.style, static_cast<UINT>(MB_ICONHAND));
}

TEST(MessageBoxes, ReturnsTheButtonChosen) {
  ModalRecorder recorder;
  for (int answer : {IDYES, IDNO, IDCANCEL}) {
    recorder.answerWith(answer);
    EXPECT_EQ(showMessage(nullptr, kOfflineChangeNow), answer);
  }
  ASSERT_EQ(recorder.calls().size(), 3u);
  EXPECT_EQ(recorder.calls()[0].style, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONEXCLAMATION));
}

TEST(MessageBoxes, FormatsArgumentsAndCutsTo256Characters) {
  ModalRecorder recorder;
  // The values after the code fill placeholders in the text, so their types must match it: a C
  // string for texts 6 and 11, an int for 7. The 400 characters of the second message are cut to
  // 256.
  showMessage(nullptr, makeMessageCode(message_style::kIconInformation, 6), "www.example.com");
  std::string longText(400, 'x');
  showMessage(nullptr, makeMessageCode(message_style::kOk, 11), longText.c_str());
  showMessage(nullptr, makeMessageCode(message_style::kOk, 7), 42);
  ASSERT_EQ(recorder.calls().size(), 3u);
  EXPECT_EQ(recorder.calls()[0].text, " Contents of 'www.example.com'");
  EXPECT_EQ(recorder.calls()[0].style, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_EQ(recorder.calls()[1].text, std::string(256, 'x'));
  EXPECT_EQ(recorder.calls()[2].text, "42 Object(s)");
}

TEST(MessageBoxes, OutOfMemoryShowsTheSystemModalBoxWithoutOwner) {
  ModalRecorder recorder;
  preloadMessageTexts();
  // The owner passed here is dropped, and the result is -1 instead of a button.
  EXPECT_EQ(showMessage(reinterpret_cast<HWND>(0x1234), kOutOfMemory), -1);
  showOutOfMemory();
  ASSERT_EQ(recorder.calls().size(), 2u);
  for (const RecordedCall& call : recorder.calls()) {
    EXPECT_EQ(call.window, nullptr);
    EXPECT_EQ(call.text, "Close one ore more applications!");
    EXPECT_EQ(call.caption, "Insufficient memory!");
    EXPECT_EQ(call.style, static_cast<UINT>(MB_SYSTEMMODAL | MB_ICONHAND));
  }
}

TEST(MessageBoxes, ShowMessageAndExitEndsWithStatusMinusOne) {
  ModalRecorder recorder;
  // The recorder catches the exit as well, so the call returns and the test can go on. The exit
  // status is kept in the unsigned style field, hence the cast of -1.
  showMessageAndExit(nullptr, kBrowserLaunchFailed);
  ASSERT_EQ(recorder.calls().size(), 2u);
  EXPECT_EQ(recorder.calls()[0].kind, "messageBox");
  EXPECT_EQ(recorder.calls()[0].style, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_EQ(recorder.calls()[1].kind, "exit");
  EXPECT_EQ(recorder.calls()[1].style, static_cast<UINT>(-1));
}
