#pragma once
#include <windows.h>

// The program's help file and the requests it makes of the help viewer.
// Where the Windows Help viewer exists, the requests are WinHelp calls on
// "zevo.hlp" (next to the program, else the bare name for the help system
// to search). Where it is missing, HTML Help is installed and "zevo.chm"
// lies next to the program, the same requests open that file in HTML Help:
// the contents, or the page that stands for a context number or a keyword.

enum class HelpViewer { WinHelp, Html };

// Chooses the files and the viewer at start, for the program's folder.
void initHelpFilePath();
// The same rules for a folder given with its trailing backslash.
void chooseHelpFiles(const char* folder, bool winHelpViewerPresent, bool htmlHelpInstalled = true);
const char* helpFilePath();
// The full path of zevo.chm, empty unless the viewer is HTML Help.
const char* htmlHelpFilePath();
HelpViewer helpViewer();

// The contents (Help Topics).
void showHelpContents(HWND owner);
// The topic of one context number.
void showHelpContext(HWND owner, DWORD context);
// F1 or the "?" button on a dialog's control: the topic of its context in
// the help map (pairs {control, context} ending with {0, 0}).
void showControlHelp(HWND control, const DWORD* map);
// A right click on a dialog's control, at a point of the screen (-1, -1
// from the keyboard): "What's This?", then the control's topic.
void showControlHelpMenu(HWND control, const DWORD* map, POINT where);
// The topics of an ALink keyword, as the macro AL("keyword",1) shows them.
void showKeywordTopics(HWND owner, const char* keyword);
// The end of the program's use of the help viewer.
void quitHelp(HWND owner);

// HTML Help is called through a replaceable function, as the calls of
// modal_calls_win32.h are, so that a test answers it and no viewer opens.
// Null binds HtmlHelpA again.
using HtmlHelpCall = HWND(WINAPI*)(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);
void setHtmlHelpCall(HtmlHelpCall call);
