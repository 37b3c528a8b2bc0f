/*
 * Walks a position from 0 to kEnd over the offered formats and builds each FORMATETC when it is
 * asked for, so no list is stored. At kEnd the enumerator is exhausted; create, Next and Skip all
 * keep the position from passing it.
 */
#include "actions/format_enumerator_win32.h"

#include <new>

#include "actions/ole_session_win32.h"

namespace {

constexpr ULONG kEnd = kOfferedFormatCount;

}  // namespace

FORMATETC offeredFormatEntry(CLIPFORMAT format) {
  return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

ZVSIEnumFORMATETC* ZVSIEnumFORMATETC::create(ULONG position) {
  return new (std::nothrow) ZVSIEnumFORMATETC(position < kEnd ? position : kEnd);
}

HRESULT STDMETHODCALLTYPE ZVSIEnumFORMATETC::Next(ULONG count, FORMATETC* entries, ULONG* fetched) {
  if (count == 0 || !entries || position_ >= kEnd) {
    if (fetched) *fetched = 0;
    return S_FALSE;
  }
  // Without a counter the caller can only learn of one entry.
  if (!fetched && count != 1) return S_FALSE;
  ULONG written = 0;
  for (; position_ < kEnd && written < count; ++position_, ++written) {
    entries[written] = offeredFormatEntry(offeredFormat(static_cast<int>(position_)));
  }
  if (fetched) *fetched = written;
  // Asking for 10 entries at position 1 of the 4 formats writes three, reports 3 and returns
  // S_FALSE.
  return written == count ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE ZVSIEnumFORMATETC::Skip(ULONG count) {
  // Compared with what is left, not added first, so that a huge count cannot wrap the position.
  if (count <= kEnd - position_) {
    position_ += count;
    return S_OK;
  }
  position_ = kEnd;
  return S_FALSE;
}

HRESULT STDMETHODCALLTYPE ZVSIEnumFORMATETC::Reset() {
  position_ = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE ZVSIEnumFORMATETC::Clone(IEnumFORMATETC** clone) {
  if (!clone) return S_FALSE;
  ZVSIEnumFORMATETC* copy = create(position_);
  *clone = copy;
  if (!copy) return E_OUTOFMEMORY;
  // create takes no reference, so this one is the caller's.
  copy->AddRef();
  return S_OK;
}
