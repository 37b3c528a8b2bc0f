/*
 * Holds one session for the whole program, which initOle fills and shutdownOle takes apart. The
 * clipboard is flushed and the interfaces are released while OLE is still running, so
 * OleUninitialize comes last. When initOle fails after OLE has started, started stays true, and
 * shutdownOle still balances the OleInitialize.
 */
#include "actions/ole_session_win32.h"

#include <shlobj.h>

#include "actions/drop_source_win32.h"

namespace {

struct OleSession {
  CLIPFORMAT formats[kOfferedFormatCount];
  IMalloc* allocator;
  ZVSIDropSource* dropSource;
  IDataObject* clipboardObject;
  bool started;
};
OleSession session;

}  // namespace

CLIPFORMAT offeredFormat(int index) { return index >= 0 && index < kOfferedFormatCount ? session.formats[index] : 0; }

int offeredFormatIndex(CLIPFORMAT format) {
  for (int i = 0; i < kOfferedFormatCount; ++i) {
    // A registration that fails leaves 0 in its slot; without the test for 0, a lookup of format 0
    // would match that slot.
    if (format != 0 && session.formats[i] == format) return i;
  }
  return -1;
}

bool initOle() {
  session = OleSession{};
  // CF_HDROP is predefined by Windows; the other three get their numbers by registering their
  // names.
  session.formats[kFormatFileDrop] = CF_HDROP;
  session.formats[kFormatFileName] = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("FileName"));
  session.formats[kFormatFileNameMap] = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("FileNameMap"));
  session.formats[kFormatShellIdList] = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Shell IDList Array"));
  if (FAILED(OleInitialize(nullptr))) return false;
  session.started = true;
  if (FAILED(SHGetMalloc(&session.allocator))) {
    session.allocator = nullptr;
    return false;
  }
  session.dropSource = ZVSIDropSource::create();
  // create takes no reference, so the session takes its own. A missing drop source does not fail
  // the start, so dropSource can return null during the run too.
  if (session.dropSource) session.dropSource->AddRef();
  return true;
}

void shutdownOle() {
  if (session.dropSource) session.dropSource->Release();
  session.dropSource = nullptr;
  // Rendering every format now keeps the copied documents on the clipboard
  // after the program has ended.
  if (session.clipboardObject && OleIsCurrentClipboard(session.clipboardObject) == S_OK) OleFlushClipboard();
  session.clipboardObject = nullptr;
  if (session.allocator) session.allocator->Release();
  session.allocator = nullptr;
  if (session.started) OleUninitialize();
  session.started = false;
}

IMalloc* shellAllocator() { return session.allocator; }

ZVSIDropSource* dropSource() { return session.dropSource; }

void rememberClipboardObject(IDataObject* object) { session.clipboardObject = object; }
