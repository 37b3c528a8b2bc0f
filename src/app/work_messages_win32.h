#pragma once
#include <windows.h>

struct MainWindow;

// The reports of the background work. wParam carries the work kind (1
// preparing documents, 2 content search). WM_WORK_BEGIN is sent by the UI
// thread just before the worker starts, with the number of steps in lParam;
// the worker posts the other three.
constexpr UINT WM_WORK_BEGIN = WM_USER + 111;
constexpr UINT WM_WORK_RUNNING = WM_USER + 112;
constexpr UINT WM_WORK_STEP = WM_USER + 113;
constexpr UINT WM_WORK_END = WM_USER + 114;

void handleWorkMessage(MainWindow& frame, UINT message, int kind, LPARAM lParam);
