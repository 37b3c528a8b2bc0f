#pragma once
#include <windows.h>
#include <commctrl.h>

#include "app/command_states.h"

// The commands that act on the selection: the documents selected in the
// DocumentList, or a domain of the DomainTree. Each acts only while its
// state in the given snapshot (computed just before) is enabled; Save As,
// Properties and Delete are refused with a beep while documents are being
// prepared. Errors are shown on the main window.

void handleDocumentCommand(int command, const SelectionCommandStates& states);
// The folder is the tree item's, or the tree's selected one when none is
// given; the two top-level folders take none of these commands.
void handleFolderCommand(int command, HTREEITEM item, const SelectionCommandStates& states);

// Selects the first selected document's own domain under the cache root,
// and the document in it.
void goToDomain();
