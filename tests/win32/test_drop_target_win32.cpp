/*
 * Offers a folder to OLE as a place to drop files and records what arrives, so that a test can
 * compare both afterwards. createWindow ties the object to a window; OLE then calls DragEnter,
 * DragOver and Drop, and each cuts the allowed effects down to copying. Drop unpacks the data
 * through receiveFiles and copies the files, which arrivedNames and arrivedText read back from
 * disk. OLE must be initialised on the thread before createWindow and stay so until the destructor
 * has run.
 */
#include "test_drop_target_win32.h"

#include <algorithm>

#include "test_paths.h"

namespace {

constexpr char kWindowClass[] = "ZevoTestDropTarget";

std::string baseName(const std::string& path) {
  size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

TestDropTarget::~TestDropTarget() {
  if (!window_) return;
  // The registration belongs to the live window and holds a reference to this object, so it goes
  // first; the class can be unregistered only once its window is gone.
  RevokeDragDrop(window_);
  DestroyWindow(window_);
  UnregisterClassA(kWindowClass, GetModuleHandleA(nullptr));
}

HRESULT STDMETHODCALLTYPE TestDropTarget::QueryInterface(REFIID iid, void** object) {
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
    *object = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE TestDropTarget::DragEnter(IDataObject*, DWORD keyState, POINTL, DWORD* effect) {
  ++dragEnters;
  enterKeyState = keyState;
  // The value is both input and output, so the source's offer is noted before the mask: copy and
  // move (3) becomes copy (1), move alone (2) becomes none (0).
  enterEffect = *effect;
  *effect &= DROPEFFECT_COPY;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TestDropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
  *effect &= DROPEFFECT_COPY;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TestDropTarget::DragLeave() {
  ++dragLeaves;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TestDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL, DWORD* effect) {
  ++drops;
  dropKeyState = keyState;
  dropEffect = *effect;
  received = receiveFiles(data);
  for (size_t i = 0; i < received.dropPaths.size(); ++i) {
    const std::string& source = received.dropPaths[i];
    // Names pair with paths by index; a map shorter than the list leaves the remaining files their
    // own names.
    std::string name = i < received.nameMap.size() ? received.nameMap[i] : baseName(source);
    std::string target = joinPath(folder_, name);
    // TRUE makes the copy fail on an existing file; the drop goes on with the next one and still
    // reports success.
    if (!CopyFileA(source.c_str(), target.c_str(), TRUE)) copyFailures.push_back(target);
  }
  *effect &= DROPEFFECT_COPY;
  return S_OK;
}

HWND TestDropTarget::createWindow(const RECT& bounds) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassA(&windowClass);
  window_ = CreateWindowExA(WS_EX_TOPMOST, kWindowClass, "drop here", WS_POPUP | WS_VISIBLE | WS_BORDER, bounds.left,
                            bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, nullptr, nullptr,
                            windowClass.hInstance, nullptr);
  if (window_ && FAILED(RegisterDragDrop(window_, this))) {
    DestroyWindow(window_);
    window_ = nullptr;
  }
  return window_;
}

std::vector<std::string> TestDropTarget::arrivedNames() const {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(joinPath(folder_, "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    // This also leaves out the "." and ".." entries.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  // The search order depends on the file system, so sorting lets a test compare against a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

std::string TestDropTarget::arrivedText(const std::string& name) const { return readTestFile(joinPath(folder_, name)); }
