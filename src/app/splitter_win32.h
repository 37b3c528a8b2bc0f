#pragma once
#include <windows.h>

struct MainWindow;

// The vertical splitter between the two panes.

// WM_SETCURSOR: the splitter cursor over the splitter of the main window's
// own client area; true when it was set.
bool setSplitterCursor(const MainWindow& frame, HWND target, int hitTest);
// WM_LBUTTONDOWN at client (x, y): a press inside the splitter of a window
// that is not minimized drags it and, after a successful drag to another
// place, stores the new tree width and lays the window out again.
void handleSplitterPress(const MainWindow& frame, int x, int y);
// Runs the drag with its own message loop, starting at client x; the x of
// the release, or -1 when the drag was cancelled (right button, capture
// lost, end of the queue).
int dragSplitter(const MainWindow& frame, int x);
