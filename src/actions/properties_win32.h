#pragma once
#include <windows.h>

class ItemArray;

// The Properties sheet: one page ("General", template 25) with a
// document's title, URL, type, local file name, size and three dates, and
// "<<" and ">>" to step through the documents given, in their order. Modal
// (through the modal-call seam); it takes over the list (which owns no
// documents) and releases it when the sheet is closed. An empty list shows
// no sheet.
void showProperties(HWND owner, ItemArray* documents);
