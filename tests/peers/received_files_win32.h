#pragma once
// What a receiver of the shell's file formats gets from a data object, read
// the way the shell reads it: CF_HDROP through DragQueryFileA, the
// "Shell IDList Array" resolved back to paths. Shared by the test drop
// target and the clipboard reader of another process.
#include <windows.h>
#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string.h>

#include <string>
#include <vector>

struct ReceivedFiles {
  HRESULT dropResult = E_FAIL;
  std::string dropHeader;              // the 20 bytes before the file list
  std::vector<std::string> dropPaths;  // as DragQueryFileA gives them
  std::string dropList;                // the raw list, with its NULs, up to the double NUL
  HRESULT fileNameResult = E_FAIL;
  std::string fileName;
  HRESULT nameMapResult = E_FAIL;
  std::vector<std::string> nameMap;
  HRESULT idListResult = E_FAIL;
  std::vector<std::string> idListPaths;  // the folder first, then each file
};

namespace received_files {

inline STGMEDIUM requestGlobal(IDataObject* data, const char* formatName, CLIPFORMAT standard, HRESULT* result) {
  FORMATETC request = {standard ? standard : static_cast<CLIPFORMAT>(RegisterClipboardFormatA(formatName)), nullptr,
                       DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium = {};
  // Rendering from the clipboard opens it, which the program that wrote it
  // (or the system, passing it on to X) may still hold for a moment.
  for (int attempt = 0; attempt < 100; ++attempt) {
    *result = data->GetData(&request, &medium);
    if (*result != CLIPBRD_E_CANT_OPEN) break;
    Sleep(20);
  }
  if (SUCCEEDED(*result) && medium.tymed != TYMED_HGLOBAL) {
    ReleaseStgMedium(&medium);
    medium = STGMEDIUM{};
    *result = DV_E_TYMED;
  }
  return medium;
}

// The NUL-separated texts of a list that ends in a double NUL.
inline std::vector<std::string> splitList(const char* list, size_t size) {
  std::vector<std::string> texts;
  size_t at = 0;
  while (at < size && list[at]) {
    size_t length = strnlen(list + at, size - at);
    texts.emplace_back(list + at, length);
    at += length + 1;
  }
  return texts;
}

inline std::string pathOf(LPCITEMIDLIST list) {
  char path[MAX_PATH] = "";
  return list && SHGetPathFromIDListA(list, path) ? path : "(not a path)";
}

}  // namespace received_files

inline ReceivedFiles receiveFiles(IDataObject* data) {
  using namespace received_files;
  ReceivedFiles received;
  STGMEDIUM drop = requestGlobal(data, nullptr, CF_HDROP, &received.dropResult);
  if (SUCCEEDED(received.dropResult)) {
    HDROP files = static_cast<HDROP>(drop.hGlobal);
    UINT count = DragQueryFileA(files, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      char path[MAX_PATH] = "";
      DragQueryFileA(files, i, path, sizeof path);
      received.dropPaths.push_back(path);
    }
    const char* bytes = static_cast<const char*>(GlobalLock(drop.hGlobal));
    size_t size = GlobalSize(drop.hGlobal);
    if (bytes && size >= 20) {
      received.dropHeader.assign(bytes, 20);
      // The list up to and with its double NUL.
      const char* list = bytes + 20;
      size_t limit = size - 20, end = 0;
      while (end + 1 < limit && !(list[end] == 0 && list[end + 1] == 0)) ++end;
      received.dropList.assign(list, end + 2 <= limit ? end + 2 : limit);
    }
    GlobalUnlock(drop.hGlobal);
    ReleaseStgMedium(&drop);
  }
  STGMEDIUM name = requestGlobal(data, "FileName", 0, &received.fileNameResult);
  if (SUCCEEDED(received.fileNameResult)) {
    const char* text = static_cast<const char*>(GlobalLock(name.hGlobal));
    if (text) received.fileName.assign(text, strnlen(text, GlobalSize(name.hGlobal)));
    GlobalUnlock(name.hGlobal);
    ReleaseStgMedium(&name);
  }
  STGMEDIUM map = requestGlobal(data, "FileNameMap", 0, &received.nameMapResult);
  if (SUCCEEDED(received.nameMapResult)) {
    const char* list = static_cast<const char*>(GlobalLock(map.hGlobal));
    if (list) received.nameMap = splitList(list, GlobalSize(map.hGlobal));
    GlobalUnlock(map.hGlobal);
    ReleaseStgMedium(&map);
  }
  STGMEDIUM ids = requestGlobal(data, "Shell IDList Array", 0, &received.idListResult);
  if (SUCCEEDED(received.idListResult)) {
    const BYTE* block = static_cast<const BYTE*>(GlobalLock(ids.hGlobal));
    size_t size = GlobalSize(ids.hGlobal);
    const CIDA* array = reinterpret_cast<const CIDA*>(block);
    if (block && size >= sizeof(UINT) * 2 && array->cidl < size / sizeof(UINT)) {
      LPCITEMIDLIST folder = reinterpret_cast<LPCITEMIDLIST>(block + array->aoffset[0]);
      received.idListPaths.push_back(pathOf(folder));
      for (UINT i = 1; i <= array->cidl; ++i) {
        LPITEMIDLIST full = ILCombine(folder, reinterpret_cast<LPCITEMIDLIST>(block + array->aoffset[i]));
        received.idListPaths.push_back(pathOf(full));
        ILFree(full);
      }
    }
    GlobalUnlock(ids.hGlobal);
    ReleaseStgMedium(&ids);
  }
  return received;
}
