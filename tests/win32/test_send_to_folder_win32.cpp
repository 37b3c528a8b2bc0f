/*
 * Stands between the program and a real shell folder, passing calls on to it except when the drop
 * target of an item is requested. The constructor turns the path into an item list and binds the
 * shell's folder for it. The forwarding methods use that folder without a null check, so a test
 * must see bound() answer true before handing the object out. The reference count never deletes
 * the object; its owner decides how long it lives.
 */
#include "test_send_to_folder_win32.h"

// The target is kept as a plain pointer with no reference taken, so it must outlive this object.
TestSendToFolder::TestSendToFolder(const std::string& path, IDropTarget* target) : target_(target) {
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop))) return;
  wchar_t wide[MAX_PATH];
  // The length of -1 converts the closing NUL as well, which ParseDisplayName needs.
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
  LPITEMIDLIST list = nullptr;
  if (SUCCEEDED(desktop->ParseDisplayName(nullptr, nullptr, wide, nullptr, &list, nullptr))) {
    if (FAILED(desktop->BindToObject(list, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&real_)))) {
      // Keeps bound() false whatever the failed call left in the pointer.
      real_ = nullptr;
    }
    // The item list was allocated for the caller; the bound folder does not depend on it.
    CoTaskMemFree(list);
  }
  desktop->Release();
}

TestSendToFolder::~TestSendToFolder() {
  if (real_) real_->Release();
}

HRESULT STDMETHODCALLTYPE TestSendToFolder::QueryInterface(REFIID iid, void** object) {
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IShellFolder)) {
    *object = static_cast<IShellFolder*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE TestSendToFolder::ParseDisplayName(HWND window, IBindCtx* context, LPWSTR name, ULONG* eaten,
                                                             PIDLIST_RELATIVE* list, ULONG* attributes) {
  return real_->ParseDisplayName(window, context, name, eaten, list, attributes);
}

HRESULT STDMETHODCALLTYPE TestSendToFolder::EnumObjects(HWND window, SHCONTF flags, IEnumIDList** items) {
  return real_->EnumObjects(window, flags, items);
}

HRESULT STDMETHODCALLTYPE TestSendToFolder::BindToObject(PCUIDLIST_RELATIVE list, IBindCtx* context, REFIID iid,
                                                         void** object) {
  return real_->BindToObject(list, context, iid, object);
}

HRESULT STDMETHODCALLTYPE TestSendToFolder::BindToStorage(PCUIDLIST_RELATIVE list, IBindCtx* context, REFIID iid,
                                                          void** object) {
  return real_->BindToStorage(list, context, iid, object);
}

HRESULT STDMETHODCALLTYPE TestSendToFolder::CompareIDs(LPARAM column, PCUIDLIST_RELATIVE first,
                                                       PCUIDLIST_RELATIVE second) {
  return real_->CompareIDs(column, first, second);
}

HRESULT STDMETHODCALLTYPE TestSendToFolder::CreateViewObject(HWND owner, REFIID iid, void** object) {
  return real_->CreateViewObject(owner, iid, object);
}

HRESULT STDMETHODCALLTYPE TestSendToFolder::GetAttributesOf(UINT count, PCUITEMID_CHILD_ARRAY lists,
                                                            SFGAOF* attributes) {
  return real_->GetAttributesOf(count, lists, attributes);
}

HRESULT STDMETHODCALLTYPE TestSendToFolder::GetUIObjectOf(HWND owner, UINT count, PCUITEMID_CHILD_ARRAY lists,
                                                          REFIID iid, UINT* reserved, void** object) {
  // Requests for other interfaces get the shell's own answer and leave no trace in targetsAsked.
  if (!IsEqualIID(iid, IID_IDropTarget)) return real_->GetUIObjectOf(owner, count, lists, iid, reserved, object);
  for (UINT i = 0; i < count; ++i) {
    STRRET name = {};
    char text[MAX_PATH] = "";
    // A name that fails or comes in another STRRET form leaves the text empty, yet the item still
    // adds an entry, so the entries match the items asked for one to one.
    if (SUCCEEDED(real_->GetDisplayNameOf(lists[i], SHGDN_NORMAL, &name)) && name.uType == STRRET_WSTR) {
      WideCharToMultiByte(CP_ACP, 0, name.pOleStr, -1, text, sizeof text, nullptr, nullptr);
      // The wide string was allocated for the caller, who frees it after the conversion.
      CoTaskMemFree(name.pOleStr);
    }
    targetsAsked.push_back(text);
  }
  *object = nullptr;
  // The refusal comes after the names are noted, so a test can still see which items were asked.
  if (refuseDropTargets) return E_NOINTERFACE;
  // One target answers for however many items were passed; QueryInterface adds the reference that
  // the caller will release.
  return target_->QueryInterface(iid, object);
}

HRESULT STDMETHODCALLTYPE TestSendToFolder::GetDisplayNameOf(PCUITEMID_CHILD list, SHGDNF flags, STRRET* name) {
  return real_->GetDisplayNameOf(list, flags, name);
}

HRESULT STDMETHODCALLTYPE TestSendToFolder::SetNameOf(HWND window, PCUITEMID_CHILD list, LPCWSTR name, SHGDNF flags,
                                                      PITEMID_CHILD* renamed) {
  return real_->SetNameOf(window, list, name, flags, renamed);
}
