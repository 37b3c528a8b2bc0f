#pragma once
#include <windows.h>
#include <ole2.h>

class ZVSIDataObject;

// Handing the selected documents of the DocumentList to the shell as files
// with readable names: to the clipboard (Copy), by an OLE drag that offers
// the copy effect, or straight to a drop target (Send To). Whatever the
// receiver does, the documents stay in the cache.

// A new data object of the selected documents that still have their cache
// file, in list order, with no reference taken; null when there is none.
ZVSIDataObject* createSelectionDataObject();

enum TransferMode { kTransferToClipboard = 0, kTransferByLeftDrag = 1, kTransferByRightDrag = 2 };
// Puts the selection on the clipboard or drags it; other modes, and a
// selection without a document that has its file, do nothing.
void transferSelection(int mode);
// Drops the selection on the target as a copy, as if it had been dragged
// there with the left button: true when the target took it.
bool dropSelectionOnTarget(IDropTarget* target);

// The DocumentList's drag starter (LVN_BEGINDRAG, LVN_BEGINRDRAG).
void dragSelectedDocuments(bool rightButton);
