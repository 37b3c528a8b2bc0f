#pragma once
#include <windows.h>
#include <shlobj.h>

#include "actions/global_buffer.h"
#include "actions/transfer_set.h"

// Shell item identifier lists of files, and the "Shell IDList Array"
// format built from them.

// The list of the ANSI path as the folder parses it (allocated by the
// shell), or null.
LPITEMIDLIST pidlFromPath(IShellFolder* folder, const char* path);
// The list's size in bytes, its terminating zero size included.
UINT pidlSize(LPCITEMIDLIST list);
// Frees a list with the shell's allocator; nothing for null.
void freePidl(LPITEMIDLIST list);

// "Shell IDList Array", in the layout of the Windows CIDA structure: the
// count of files, count + 1 offsets from the block's start, then the list
// of the cache directory relative to the desktop and the list of each
// cache file relative to the cache directory. Built into a GlobalBuffer;
// false when the shell cannot parse a path or memory ran out.
bool buildShellIdList(const TransferSet& set, GlobalBuffer* buffer);
