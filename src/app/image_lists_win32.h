#pragma once
#include <windows.h>
#include <commctrl.h>

// The shell's small and large system image lists, and the program's own
// MarkImages (list state images) and FolderImages (tree images), each
// stored as soon as it is made.
bool createImageLists(HIMAGELIST* smallSystem, HIMAGELIST* largeSystem, HIMAGELIST* marks, HIMAGELIST* folders);
// Destroys the program's two lists and clears them; the shell's stay with
// the shell.
void destroyImageLists(HIMAGELIST* marks, HIMAGELIST* folders);
