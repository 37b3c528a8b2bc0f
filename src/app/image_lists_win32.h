#pragma once
#include "app/main_window_win32.h"

// The shell's small and large system image lists, and the program's own
// MarkImages (list state images) and FolderImages (tree images).
bool createImageLists(MainWindow& frame);
// Destroys the program's two lists; the shell's stay with the shell.
void destroyImageLists(MainWindow& frame);
