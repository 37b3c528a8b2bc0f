#pragma once
#include <windows.h>

#include <stdint.h>

// The most-recently-used lists of the Find and Search dialogs: a subkey of
// the program's key per list ("FindHistory", "SearchHistory") with the order
// "MRUList" (letters, most recent first) and one value per letter.

// Fills the combo box (not sorted) with the entries in their order and puts
// the most recent one in the edit field. Each entry keeps the letter it was
// stored under as its item data, so that entries skipped for an empty value
// never make a later update move or overwrite the wrong entry. The number of
// letters of the stored order (0 without a list).
int32_t loadHistory(const char* listName, HWND comboBox);

// Records the combo box's text as the most recent entry of the list, which
// holds at most `maximum` entries (the least recent one makes room).
void addToHistory(const char* listName, int32_t maximum, HWND comboBox);
