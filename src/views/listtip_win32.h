#pragma once
#include <windows.h>

#include "views/listtip_state.h"

// Listtips: a tooltip-coloured window over a tree item or a report-view list
// cell whose text the control clips, showing it whole in the control's font.
// Works on any "SysTreeView32" or "SysListView32" control.

// Subclasses the control (or re-enables its existing hook) and makes or
// reuses its tip window. False for a control of another class or when the
// tip window or the hook cannot be made.
bool attachListTip(HWND control);
// Disables the control's hook and its tip; the subclass stays in place so
// that a later attachListTip reuses both. False when the control was never
// attached.
bool detachListTip(HWND control);

// The tip window of an attached control, or null.
HWND listTipWindowOf(HWND control);
// The state of a ListTip window, or null for another window.
const TipState* listTipStateOf(HWND tipWindow);

// Messages of the ListTip window. They share their numbers with the main
// window's work messages, but only ListTip windows receive them.
constexpr UINT TIP_ENABLE = WM_USER + 111;   // wParam non-zero to enable, 0 to disable
constexpr UINT TIP_SETITEM = WM_USER + 112;  // lParam: a TipItem, or null for none
constexpr UINT TIP_RELAY = WM_USER + 113;    // lParam: a TipRelay

// A mouse message of the control, handed to its tip before the control
// sees it.
struct TipRelay {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// The tip window's class; registered once per process, on first use.
constexpr char kListTipClass[] = "QV_ViewTip";
