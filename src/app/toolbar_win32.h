#pragma once
#include <windows.h>
#include <commctrl.h>

#include <stdint.h>

struct MainWindow;

// The main window's toolbar, made from the ToolbarButtonTable (raw-data
// resource 2) over the strip of bitmap 1.
HWND createMainToolbar(HWND window, HINSTANCE instance);
// WM_NOTIFY from the toolbar: the help text of a held button.
LRESULT handleToolbarNotify(MainWindow& frame, NMHDR* header);
// TTN_NEEDTEXT from the toolbar's tooltips (the id is the button's
// command): the button's tooltip string; true when answered.
bool answerToolbarTooltip(NMHDR* header);
// The tooltip string id of the button with the command, 0 when there is no
// such button.
uint16_t toolbarTooltipStringId(int command);
// Sets a button's state (TB_SETSTATE); a command without a button is left.
void setToolbarButtonState(const MainWindow& frame, int command, uint8_t state);
