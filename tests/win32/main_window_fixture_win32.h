#pragma once
// A real main window for a test, made without a cache: default Settings, a
// registry and message boxes of the test's own.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include "app/main_window_win32.h"
#include "app/settings.h"
#include "app/settings_win32.h"
#include "desktop_input_lock_win32.h"
#include "modal_recorder_win32.h"
#include "registry_sandbox_win32.h"

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    programSettings() = defaultSettings();
    setStartupComplete(false);
    adjustSettings(programSettings());
    HINSTANCE instance = GetModuleHandleA(nullptr);
    ASSERT_TRUE(registerMainWindowClass(instance));
    window = createMainWindow(instance);
    ASSERT_NE(window, nullptr);
    MoveWindow(window, 0, 0, 640, 480, TRUE);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
  }

  void TearDown() override {
    if (IsWindow(window)) DestroyWindow(window);
    drainMessages();
    // Registered for this test alone: a later one may register the name
    // with a procedure of its own.
    UnregisterClassA(kMainWindowClass, GetModuleHandleA(nullptr));
  }

  // Changes to the Settings before the window is made.
  virtual void adjustSettings(Settings&) {}

  // Takes the waiting messages (and the quit message that the window's end
  // posts) off the queue.
  static void drainMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) continue;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }

  const MainWindow& frame() const { return mainWindowForTests(); }

  // A child's rectangle in the main window's client coordinates.
  RECT childRect(HWND child) const {
    RECT bounds;
    GetWindowRect(child, &bounds);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
  }

  RECT clientRect() const {
    RECT client;
    GetClientRect(window, &client);
    return client;
  }

  void command(int id) { SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  void relayout() { SendMessageA(window, WM_SIZE, 0, 0); }

  // Taken first and released last: the window is shown, activated and
  // given the mouse.
  DesktopInputLock desktopInput;
  RegistrySandbox registry;
  ModalRecorder recorder;
  HWND window = nullptr;
};
