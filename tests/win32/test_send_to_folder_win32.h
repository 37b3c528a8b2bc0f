#pragma once
// A Send To folder of the test's own: a real folder of the file system,
// answered by the shell's own folder in everything but one thing: the drop
// target of its items is the test's (under Wine every item's drop target
// is the folder's, which copies nothing and reports success).
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

class TestSendToFolder final : public IShellFolder {
 public:
  // The shell's folder of the path and the test's target; null folder when
  // the path cannot be bound.
  TestSendToFolder(const std::string& path, IDropTarget* target);
  ~TestSendToFolder();
  TestSendToFolder(const TestSendToFolder&) = delete;
  TestSendToFolder& operator=(const TestSendToFolder&) = delete;

  bool bound() const { return real_ != nullptr; }
  // The display names of the items whose drop target was asked for.
  std::vector<std::string> targetsAsked;
  // Answers with no drop target, as an item that takes no drops would.
  bool refuseDropTargets = false;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references_); }
  HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND window, IBindCtx* context, LPWSTR name, ULONG* eaten,
                                             PIDLIST_RELATIVE* list, ULONG* attributes) override;
  HRESULT STDMETHODCALLTYPE EnumObjects(HWND window, SHCONTF flags, IEnumIDList** items) override;
  HRESULT STDMETHODCALLTYPE BindToObject(PCUIDLIST_RELATIVE list, IBindCtx* context, REFIID iid,
                                         void** object) override;
  HRESULT STDMETHODCALLTYPE BindToStorage(PCUIDLIST_RELATIVE list, IBindCtx* context, REFIID iid,
                                          void** object) override;
  HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM column, PCUIDLIST_RELATIVE first, PCUIDLIST_RELATIVE second) override;
  HRESULT STDMETHODCALLTYPE CreateViewObject(HWND owner, REFIID iid, void** object) override;
  HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT count, PCUITEMID_CHILD_ARRAY lists, SFGAOF* attributes) override;
  HRESULT STDMETHODCALLTYPE GetUIObjectOf(HWND owner, UINT count, PCUITEMID_CHILD_ARRAY lists, REFIID iid,
                                          UINT* reserved, void** object) override;
  HRESULT STDMETHODCALLTYPE GetDisplayNameOf(PCUITEMID_CHILD list, SHGDNF flags, STRRET* name) override;
  HRESULT STDMETHODCALLTYPE SetNameOf(HWND window, PCUITEMID_CHILD list, LPCWSTR name, SHGDNF flags,
                                      PITEMID_CHILD* renamed) override;

 private:
  IShellFolder* real_ = nullptr;
  IDropTarget* target_;
  LONG references_ = 0;
};
