/*
 * Converts paths to shell identifier lists and packs them into one block with a table of offsets
 * at its front. The table is reserved first as zeros, then each list is appended and its offset
 * filled in. Lists come from the shell's allocator and are freed as soon as their bytes are
 * copied.
 */
#include "actions/shell_ids_win32.h"

#include <string.h>

#include "actions/ole_session_win32.h"

namespace {

// A path as the shell takes it: at most MAX_PATH UTF-16 characters.
constexpr int kWidePathCapacity = MAX_PATH;

// The header is written through the buffer's address of the moment:
// appending may move the block.
void putHeaderWord(GlobalBuffer* buffer, uint32_t index, uint32_t value) {
  memcpy(buffer->data + 4 * index, &value, sizeof value);
}

// Takes over the list and frees it even when appending fails. The offset is the used size before
// the append, which is where the list will start.
bool appendPidl(GlobalBuffer* buffer, uint32_t headerIndex, LPITEMIDLIST list) {
  putHeaderWord(buffer, headerIndex, buffer->used);
  bool appended = appendBytes(buffer, list, pidlSize(list));
  freePidl(list);
  return appended;
}

template <typename T>
void releaseInterface(T* object) {
  if (object) object->Release();
}

}  // namespace

LPITEMIDLIST pidlFromPath(IShellFolder* folder, const char* path) {
  if (!folder || !path) return nullptr;
  wchar_t wide[kWidePathCapacity];
  // A path that does not fit with its terminator makes the conversion fail, and the result is
  // null.
  if (!MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, path, -1, wide, kWidePathCapacity)) return nullptr;
  LPITEMIDLIST list = nullptr;
  if (FAILED(folder->ParseDisplayName(nullptr, nullptr, wide, nullptr, &list, nullptr))) return nullptr;
  return list;
}

UINT pidlSize(LPCITEMIDLIST list) {
  if (!list) return 0;
  // Each item starts with its size; a zero size ends the list. Items need
  // not be aligned.
  const BYTE* bytes = reinterpret_cast<const BYTE*>(list);
  UINT size = 0;
  for (;;) {
    USHORT length;
    memcpy(&length, bytes + size, sizeof length);
    // Items of 20 and 30 bytes and the two-byte terminator give 52.
    if (length == 0) return size + sizeof length;
    size += length;
  }
}

void freePidl(LPITEMIDLIST list) {
  if (list && shellAllocator()) shellAllocator()->Free(list);
}

bool buildShellIdList(const TransferSet& set, GlobalBuffer* buffer) {
  uint32_t count = static_cast<uint32_t>(set.count());
  // One word for the count and count + 1 offsets: 20 bytes for 3 files.
  if (!appendZeros(buffer, 4 * count + 8)) return false;
  IShellFolder* desktop = nullptr;
  IShellFolder* cacheFolder = nullptr;
  bool built = SUCCEEDED(SHGetDesktopFolder(&desktop));
  LPITEMIDLIST parent = built ? pidlFromPath(desktop, set.cacheDirectory()) : nullptr;
  built = parent &&
          SUCCEEDED(desktop->BindToObject(parent, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&cacheFolder)));
  if (built) {
    putHeaderWord(buffer, 0, count);
    // From here appendPidl owns the parent list, so only the other branch frees it.
    built = appendPidl(buffer, 1, parent);
  } else {
    freePidl(parent);
  }
  for (uint32_t i = 0; built && i < count; ++i) {
    LPITEMIDLIST item = pidlFromPath(cacheFolder, set.localFileName(static_cast<int32_t>(i)));
    // The files' offsets start at word 2, after the count and the parent's offset.
    built = item && appendPidl(buffer, i + 2, item);
  }
  releaseInterface(cacheFolder);
  releaseInterface(desktop);
  return built;
}
