#pragma once
#include <windows.h>
#include <ole2.h>

#include "actions/com_object_win32.h"

class TransferSet;
struct GlobalBuffer;

// The documents as the shell takes files: a data object that renders, when
// asked, CF_HDROP, "FileName", "FileNameMap" and "Shell IDList Array" in
// global memory, which the receiver frees. It renders from the transfer
// set it owns, never from the documents, so that it can be rendered after
// the cache was reloaded, and by the clipboard after the program ended.
// Other media, aspects and formats are refused; advises and SetData are
// not supported.
class ZVSIDataObject final : public ComObject<ZVSIDataObject, IDataObject, IID_IDataObject> {
 public:
  // A new object owning the set, with no reference taken; null (the set
  // then released) when there is no memory.
  static ZVSIDataObject* create(TransferSet* set);

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* request, STGMEDIUM* medium) override;
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* request, STGMEDIUM* medium) override;
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* request) override;
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* request, FORMATETC* canonical) override;
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) override;
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) override;
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** enumerator) override;

 private:
  friend class ComObject<ZVSIDataObject, IDataObject, IID_IDataObject>;
  explicit ZVSIDataObject(TransferSet* set) : set_(set) {}
  ~ZVSIDataObject();
  bool render(int formatIndex, GlobalBuffer* buffer) const;
  TransferSet* set_;
};
