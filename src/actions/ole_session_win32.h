#pragma once
#include <windows.h>
#include <ole2.h>

// OLE for the program's run: the clipboard formats it offers for
// documents, the shell's allocator, the one drop source of its drags, and
// the data object it last put on the clipboard, which the end of the run
// flushes so that what was copied stays on the clipboard.

class ZVSIDropSource;

// The offered formats, in the order of their enumeration.
enum OfferedFormat { kFormatFileDrop, kFormatFileName, kFormatFileNameMap, kFormatShellIdList, kOfferedFormatCount };
CLIPFORMAT offeredFormat(int index);
// The index of a format among the offered ones, or -1.
int offeredFormatIndex(CLIPFORMAT format);

// Registers the formats, starts OLE on this thread, takes the shell's
// allocator and makes the drop source. False when OLE or the allocator is
// not available, which the program cannot run without.
bool initOle();
// Releases the drop source, flushes the clipboard when it still holds the
// program's data object, releases the allocator and ends OLE.
void shutdownOle();

// Null outside initOle ... shutdownOle.
IMalloc* shellAllocator();
ZVSIDropSource* dropSource();
// Remembered without a reference: only compared with what the clipboard
// holds at the end.
void rememberClipboardObject(IDataObject* object);
