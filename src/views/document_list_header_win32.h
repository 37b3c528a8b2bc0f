#pragma once
#include <windows.h>

// The list's header draws its items itself, with an arrow beside the text
// of the sort column. The list control is subclassed to answer the
// header's WM_DRAWITEM.

// Marks every header item owner-drawn, loads the arrows and subclasses the
// list; false when the arrows or the subclass cannot be had.
bool setUpSortArrowHeader(HWND list);
