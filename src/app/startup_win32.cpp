#include "app/startup_win32.h"

#include <commctrl.h>

#include <stdlib.h>

#include "actions/browser_link_win32.h"
#include "actions/ole_session_win32.h"
#include "app/command_line_win32.h"
#include "app/dialog_help_win32.h"
#include "app/image_lists_win32.h"
#include "app/main_window_win32.h"
#include "app/menus_win32.h"
#include "app/message_box_win32.h"
#include "app/modal_calls_win32.h"
#include "app/settings_win32.h"
#include "app/store_links_win32.h"
#include "app/wait_cursor_win32.h"
#include "cache/store_lock.h"
#include "format/time_conversion.h"
#include "resource.h"
#include "views/domain_tree_win32.h"

namespace {

// The program uses the controls of the first common controls (4.00), which
// InitCommonControls registers everywhere. InitCommonControlsEx came with
// 4.70 (Internet Explorer 3), which Windows NT 4.0 may lack: it is looked
// up, not imported.
void initialiseCommonControls() {
  using InitExFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  HMODULE library = GetModuleHandleA("comctl32.dll");
  auto initEx = library ? reinterpret_cast<InitExFunction>(
                              reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")))
                        : nullptr;
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
  if (!initEx || !initEx(&controls)) InitCommonControls();
}

// The window is painted at once, shown by the rules of the stored placement,
// and painted again after showing.
void placeAndShow(HWND window, int show) {
  const Settings& settings = programSettings();
  UpdateWindow(window);
  applyStoredPlacement(window, settings);
  ShowWindow(window, startupShowCommand(show, settings));
  UpdateWindow(window);
}

// Creates the store and loads the cache under a wait cursor. Only "no valid
// cache directory" lets the program go on, with an empty store.
MessageCode loadStoreAndCache(HWND window) {
  WaitCursor waiting;
  MessageCode code = createProgramStore();
  if (code == kSuccess) code = loadProgramCache(window);
  if (code != kSuccess && code != kNoValidCacheDirectory) showMessageAndExit(window, code);
  refreshViews(kRefreshCacheRoot | kRefreshSearchResults | kRefreshList);
  return code;
}

void runMessageLoop(HWND window, HACCEL accelerators) {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (TranslateAcceleratorA(window, accelerators, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace

bool prepareProgramData() {
  initHelpFilePath();
  readTimeZone();
  preloadMessageTexts();
  // The lock exists before any worker can start; without it the store
  // cannot be made and start-up ends with the out-of-memory message.
  storeLockReady();
  // Without OLE there is no clipboard and no drag: the program ends at once.
  if (!initOle()) modalCalls().exitProcess(static_cast<UINT>(-1));
  atexit(shutdownOle);
  return true;
}

int runProgram(HINSTANCE instance, const char* commandLine, int show) {
  takeRunCacheDirectory(commandLine);
  initialiseCommonControls();
  if (!registerMainWindowClass(instance)) showMessageAndExit(nullptr, kOutOfMemory);
  HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_ACCELERATORS));
  if (!accelerators) showMessageAndExit(nullptr, kOutOfMemory);
  loadSettings();
  forgetPlacementIfAnotherInstanceRuns();
  HWND window = createMainWindow(instance);
  if (!window) showMessageAndExit(nullptr, kOutOfMemory);
  placeAndShow(window, show);
  MessageCode code = loadStoreAndCache(window);
  if (code == kNoValidCacheDirectory) showMessage(window, code);
  setStartupComplete(true);
  runMessageLoop(window, accelerators);
  endBrowserLink();
  return 0;
}

void saveProgramSettings(const MainWindow& frame) { saveSettings(frame.window, frame.list, storeSaveHooks()); }

void shutdownMainWindow(MainWindow& frame) {
  saveProgramSettings(frame);
  quitHelp(frame.window);
  destroyImageLists(&frame.markImages, &frame.folderImages);
  destroyContextMenus();
  frame.destroying = true;
  PostQuitMessage(0);
  frame.window = nullptr;
}
