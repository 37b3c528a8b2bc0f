/*
 * Serves a transfer set as an OLE data object. GetData checks medium, aspect and format in turn,
 * then renders afresh into a global block on each request, so no rendered data is kept between
 * calls. offeredFormatIndex decides for both GetData and QueryGetData which formats are known, and
 * its index selects the builder in render.
 */
#include "actions/data_object_win32.h"

#include <new>

#include "actions/format_enumerator_win32.h"
#include "actions/global_buffer.h"
#include "actions/ole_session_win32.h"
#include "actions/shell_ids_win32.h"
#include "actions/transfer_formats.h"
#include "actions/transfer_set.h"

ZVSIDataObject* ZVSIDataObject::create(TransferSet* set) {
  ZVSIDataObject* object = new (std::nothrow) ZVSIDataObject(set);
  // The set belongs to this call from the start, so the caller must not delete it even when null
  // comes back.
  if (!object) delete set;
  return object;
}

ZVSIDataObject::~ZVSIDataObject() { delete set_; }

bool ZVSIDataObject::render(int formatIndex, GlobalBuffer* buffer) const {
  switch (formatIndex) {
    case kFormatFileDrop:
      return buildFileDrop(*set_, buffer);
    case kFormatFileName:
      return buildFirstFileName(*set_, buffer);
    case kFormatFileNameMap:
      return buildFileNameMap(*set_, buffer);
    case kFormatShellIdList:
      return buildShellIdList(*set_, buffer);
    default:
      return false;
  }
}

HRESULT STDMETHODCALLTYPE ZVSIDataObject::GetData(FORMATETC* request, STGMEDIUM* medium) {
  if (!request || !medium) return E_INVALIDARG;
  // The medium is filled in before the checks, so a refused request leaves a null handle and not
  // stray data. The null pUnkForRelease tells the receiver to free the block itself.
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = nullptr;
  medium->pUnkForRelease = nullptr;
  if (!(request->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
  if (request->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  int formatIndex = offeredFormatIndex(request->cfFormat);
  if (formatIndex < 0) return DV_E_FORMATETC;
  GlobalBuffer buffer;
  HRESULT result = E_OUTOFMEMORY;
  if (setSeparator(&buffer, "") && render(formatIndex, &buffer)) {
    // Detaching hands the block to the receiver, so the freeBuffer below, which runs on both
    // paths, must come after it. When rendering fails, that call drops what was built so far.
    medium->hGlobal = reinterpret_cast<HGLOBAL>(detachBuffer(&buffer));
    result = S_OK;
  }
  freeBuffer(&buffer);
  setSeparator(&buffer, nullptr);
  return result;
}

HRESULT STDMETHODCALLTYPE ZVSIDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE ZVSIDataObject::QueryGetData(FORMATETC* request) {
  if (!request) return S_FALSE;
  if (!(request->dwAspect & DVASPECT_CONTENT)) return DV_E_DVASPECT;
  if (offeredFormatIndex(request->cfFormat) < 0) return DV_E_FORMATETC;
  if (!(request->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE ZVSIDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) { return DATA_S_SAMEFORMATETC; }

HRESULT STDMETHODCALLTYPE ZVSIDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE ZVSIDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) {
  // Cleared first, so that the early returns leave a null pointer. This matters because
  // OLE_S_USEREG is a success code: it sends OLE to the registry for the formats, and SUCCEEDED
  // alone does not prove that an enumerator came back.
  if (!enumerator) return E_INVALIDARG;
  *enumerator = nullptr;
  if (direction != DATADIR_GET) return OLE_S_USEREG;
  ZVSIEnumFORMATETC* formats = ZVSIEnumFORMATETC::create(0);
  if (!formats) return OLE_S_USEREG;
  // The object starts with no reference; this one is the caller's, and its Release destroys the
  // enumerator.
  formats->AddRef();
  *enumerator = formats;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE ZVSIDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE ZVSIDataObject::DUnadvise(DWORD) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE ZVSIDataObject::EnumDAdvise(IEnumSTATDATA**) { return OLE_E_ADVISENOTSUPPORTED; }
