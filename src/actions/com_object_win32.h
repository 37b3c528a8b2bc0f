#pragma once
#include <windows.h>
#include <ole2.h>

// The reference count and QueryInterface of the program's COM objects,
// each of which implements one interface: IUnknown and that interface give
// the object itself with a new reference, anything else E_NOINTERFACE. The
// last Release destroys the object; an object is made with no reference,
// so that its first holder's AddRef gives it its life.
template <typename Object, typename Interface, const IID& kInterfaceId>
class ComObject : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, kInterfaceId)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    LONG count = InterlockedDecrement(&references_);
    if (count == 0) delete static_cast<Object*>(this);
    return static_cast<ULONG>(count);
  }

 protected:
  ComObject() = default;
  ~ComObject() = default;

 private:
  LONG references_ = 0;
};
