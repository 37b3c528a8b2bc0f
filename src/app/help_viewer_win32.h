#pragma once
#include <windows.h>

// The two help viewers Windows may have: the Windows Help viewer
// (winhlp32.exe, which reads zevo.hlp) and HTML Help (hhctrl.ocx, which
// reads zevo.chm).

// Whether the program file at path is a Windows Help viewer. Windows ships
// one up to XP; from Vista on the same file is a stub that only says that
// the viewer is missing (its version resource calls it a stub), and
// Windows 10 and 11 have nothing else.
bool isWinHelpViewer(const char* path);
// The Windows folder's winhlp32.exe, the viewer WinHelp starts.
bool systemHasWinHelpViewer();

// Whether HTML Help is installed: hhctrl.ocx loads and has HtmlHelpA.
// Windows 98 and 2000 on ship it; Windows 95 and NT 4.0 have it only with
// Internet Explorer 4 or later.
bool systemHasHtmlHelp();

// HtmlHelpA of hhctrl.ocx, loaded on first use (the library is not linked:
// a system without HTML Help still runs the program). Null when it cannot
// be loaded.
HWND WINAPI callHtmlHelp(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);
