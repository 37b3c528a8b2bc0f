#pragma once
#include <windows.h>

#include <stdint.h>

class ItemArray;

// The Save As command: the system's Save As dialog (with the options panel
// when a page is among the documents), the duplicate-name question and the
// work under the progress dialog; a failure's message is shown at the end.

// Saves the documents of the list (references, in list order, documents
// whose cache file is gone included) and releases the list. An empty list
// does nothing.
void saveSelection(ItemArray* documents);

// The ask function of the extractor: the duplicate-name dialog, owned by
// the main window's last active pop-up. The new answer (duplicate_answer).
uint32_t askDuplicate(const char* name, uint32_t answer);
