#pragma once
#include <windows.h>
#include <ole2.h>

#include "actions/com_object_win32.h"

// Lists the formats the program's data object offers, in their order
// (ole_session_win32.h), each with no target device, the content aspect,
// index -1 and global memory as its medium.
class ZVSIEnumFORMATETC final : public ComObject<ZVSIEnumFORMATETC, IEnumFORMATETC, IID_IEnumFORMATETC> {
 public:
  // A new enumerator at the position with no reference taken, or null.
  static ZVSIEnumFORMATETC* create(ULONG position);

  HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* entries, ULONG* fetched) override;
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
  HRESULT STDMETHODCALLTYPE Reset() override;
  HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** clone) override;

 private:
  friend class ComObject<ZVSIEnumFORMATETC, IEnumFORMATETC, IID_IEnumFORMATETC>;
  explicit ZVSIEnumFORMATETC(ULONG position) : position_(position) {}
  ~ZVSIEnumFORMATETC() = default;
  ULONG position_;
};

// The entry the program offers for a format.
FORMATETC offeredFormatEntry(CLIPFORMAT format);
