#pragma once
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

// The calls that wait for the user or leave the program: message boxes,
// the help viewer, modal dialogs and property sheets, context menus, the
// shell's file operations and the exit of the process. The program binds
// them to the system's functions; a test binds them to a recorder that
// answers at once, so that no test waits for a window or starts the help
// viewer.
struct ModalCalls {
  int(WINAPI* messageBox)(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
  BOOL(WINAPI* winHelp)(HWND window, LPCSTR helpFile, UINT command, ULONG_PTR data);
  INT_PTR(WINAPI* dialogBoxParam)(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure, LPARAM parameter);
  void(WINAPI* exitProcess)(UINT exitCode);
  BOOL(WINAPI* trackPopupMenu)(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
  // The modal property sheet, and the shell's file operations, which ask
  // for confirmation and show their own progress.
  INT_PTR(WINAPI* propertySheet)(LPCPROPSHEETHEADERA header);
  int(WINAPI* fileOperation)(LPSHFILEOPSTRUCTA operation);
};

const ModalCalls& modalCalls();
// Null binds the system's functions again. The calls are copied.
void setModalCalls(const ModalCalls* calls);
