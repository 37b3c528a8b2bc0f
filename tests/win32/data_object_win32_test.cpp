/*
 * Checks the COM objects behind copy and drag: the data object that offers cached documents as
 * files, its format enumerator, and the drop source that ends a drag. The fixture starts OLE and
 * loads a store from the cache directory; objectOf then turns URLs into documents, the documents
 * into a transfer set and the set into a data object. The tests read that object through
 * IDataObject, partly by way of receiveFiles, and compare bytes, paths and result codes. Objects
 * are released when a test body ends, which is before TearDown shuts OLE down.
 */
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actions/data_object_win32.h"
#include "actions/drop_source_win32.h"
#include "actions/format_enumerator_win32.h"
#include "actions/ole_session_win32.h"
#include "actions/transfer_set.h"
#include "base/item_array.h"
#include "cache/cache_loader.h"
#include "cache/document_store.h"
#include "received_files_win32.h"
#include "test_paths.h"

namespace {

using Texts = std::vector<std::string>;

// OLE as the program starts it, and the fixture cache "transfer".
class DataObject : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(initOle());
    // Attached before the load, which takes the cache directory from it.
    store.directorySource = &source;
    ASSERT_EQ(loadDocuments(&store), kSuccess);
  }
  void TearDown() override { shutdownOle(); }

  // A data object of the documents, with one reference, released by the
  // holder.
  using Held = std::unique_ptr<IDataObject, void (*)(IDataObject*)>;
  // An unknown URL fails the test but is left out of the array, so the remaining documents still
  // make an object. The array ends with this call; what the object renders later has to come from
  // the transfer set.
  Held objectOf(const Texts& urls) {
    ItemArray documents(nullptr, 10, 10, {});
    for (const std::string& url : urls) {
      Document* document = findDocument(store.cacheRoot, url.c_str());
      EXPECT_NE(document, nullptr) << url;
      if (document) documents.add(document);
    }
    ZVSIDataObject* object = ZVSIDataObject::create(createTransferSet(store, documents));
    // The holder's own reference, which its deleter gives back.
    if (object) object->AddRef();
    return Held(object, [](IDataObject* held) {
      if (held) held->Release();
    });
  }
  std::string cachePath(const char* file) const { return joinPath(directory, file); }

  // The order of these members matters: source takes its pointer from directory, and the store
  // points to source, so each is built before its user and destroyed after it.
  const std::string directory = fixturePath("transfer");
  FixedCacheDirectory source{directory.c_str()};
  DocumentStore store{joinPath(makeScratchFolder(), "ZEVO.INI").c_str()};
};

// Not in alphabetical order, so the expected paths show that the given order is kept. The first
// two file names differ only in case.
const Texts kPages = {"http://www.beta.com/PAGE.HTM", "http://www.alpha.com/docs/page.htm",
                      "http://www.delta.com/report.html"};

// Registering a name again returns the same number, so this matches the format the object
// registered under that name.
CLIPFORMAT formatNamed(const char* name) { return static_cast<CLIPFORMAT>(RegisterClipboardFormatA(name)); }

TEST_F(DataObject, RendersTheFourFormatsAsTheShellReadsThem) {
  Held object = objectOf(kPages);
  ASSERT_TRUE(object);
  ReceivedFiles received = receiveFiles(object.get());
  const Texts paths = {cachePath("M0000002.HTM"), cachePath("M0000001.HTM"), cachePath("M0000006.HTM")};
  EXPECT_EQ(received.dropResult, S_OK);
  EXPECT_EQ(received.dropPaths, paths);
  // DROPFILES: the list at offset 20, point (0, 0), no non-client drop,
  // ANSI names.
  EXPECT_EQ(received.dropHeader, std::string("\x14\0\0\0", 4) + std::string(16, '\0'));
  // Each path ends with a NUL and one more NUL ends the list.
  EXPECT_EQ(received.dropList, paths[0] + '\0' + paths[1] + '\0' + paths[2] + '\0' + '\0');
  // This format carries a single path, the first one.
  EXPECT_EQ(received.fileName, paths[0]);
  // Names are compared without case: page.htm collides with PAGE.HTM and becomes "page (1).htm",
  // while report.html stays as it is.
  EXPECT_EQ(received.nameMap, (Texts{"PAGE.HTM", "page (1).htm", "report.html"}));
  EXPECT_EQ(received.idListResult, S_OK);
  // The parent folder comes first, then the files in it.
  EXPECT_EQ(received.idListPaths, (Texts{directory, paths[0], paths[1], paths[2]}));
}

// A reload destroys the documents; the object keeps what it renders.
TEST_F(DataObject, RendersTheSameAfterTheCacheWasReloaded) {
  Held object = objectOf(kPages);
  ASSERT_TRUE(object);
  ReceivedFiles before = receiveFiles(object.get());
  ASSERT_EQ(loadDocuments(&store), kSuccess);
  // Paths built from the store only at rendering time would now start with Z:\elsewhere and differ
  // from those received before.
  store.setCacheDirectory("Z:\\elsewhere");
  ReceivedFiles after = receiveFiles(object.get());
  EXPECT_EQ(after.dropPaths, before.dropPaths);
  EXPECT_EQ(after.nameMap, before.nameMap);
  EXPECT_EQ(after.idListPaths, before.idListPaths);
}

TEST_F(DataObject, RefusesWhatItDoesNotOffer) {
  Held object = objectOf(kPages);
  ASSERT_TRUE(object);
  // The medium is a set of bits: a request for memory or a stream (1 | 4) contains TYMED_HGLOBAL
  // and is therefore served.
  const struct {
    const char* what;
    FORMATETC request;
    HRESULT query;
    HRESULT get;
  } cases[] = {
      {"plain text", {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, DV_E_FORMATETC, DV_E_FORMATETC},
      {"a stream", {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM}, DV_E_TYMED, DV_E_TYMED},
      {"a thumbnail", {CF_HDROP, nullptr, DVASPECT_THUMBNAIL, -1, TYMED_HGLOBAL}, DV_E_DVASPECT, DV_E_DVASPECT},
      // Each check in its order: QueryGetData looks at the format before the
      // medium, GetData at the medium first.
      {"text in a stream", {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM}, DV_E_FORMATETC, DV_E_TYMED},
      {"memory or a stream", {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL | TYMED_ISTREAM}, S_OK, S_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FORMATETC request = c.request;
    EXPECT_EQ(object->QueryGetData(&request), c.query);
    STGMEDIUM medium = {};
    EXPECT_EQ(object->GetData(&request, &medium), c.get);
    // The medium's type is filled in even when GetData refuses; only the handle tells whether
    // there is something to release.
    EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    EXPECT_EQ(medium.hGlobal != nullptr, c.get == S_OK);
    if (medium.hGlobal) ReleaseStgMedium(&medium);
  }
  STGMEDIUM medium = {};
  EXPECT_EQ(object->GetData(nullptr, &medium), E_INVALIDARG);
  EXPECT_EQ(object->QueryGetData(nullptr), S_FALSE);
  FORMATETC request = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  EXPECT_EQ(object->GetDataHere(&request, &medium), E_NOTIMPL);
  EXPECT_EQ(object->SetData(&request, &medium, FALSE), E_NOTIMPL);
  DWORD connection = 0;
  EXPECT_EQ(object->DAdvise(&request, 0, nullptr, &connection), E_NOTIMPL);
  IEnumSTATDATA* advises = nullptr;
  EXPECT_EQ(object->EnumDAdvise(&advises), OLE_E_ADVISENOTSUPPORTED);
  FORMATETC canonical = {};
  EXPECT_EQ(object->GetCanonicalFormatEtc(&request, &canonical), DATA_S_SAMEFORMATETC);
  // Starts as a non-null value, so that the null below proves the method cleared it. OLE_S_USEREG
  // is a success code, and a caller testing only for success would otherwise use the pointer.
  IEnumFORMATETC* setters = reinterpret_cast<IEnumFORMATETC*>(1);
  EXPECT_EQ(object->EnumFormatEtc(DATADIR_SET, &setters), OLE_S_USEREG);
  EXPECT_EQ(setters, nullptr);
}

TEST_F(DataObject, TheEnumeratorListsTheFourFormatsInOrder) {
  Held object = objectOf(kPages);
  ASSERT_TRUE(object);
  IEnumFORMATETC* formats = nullptr;
  ASSERT_EQ(object->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
  const CLIPFORMAT expected[] = {CF_HDROP, formatNamed("FileName"), formatNamed("FileNameMap"),
                                 formatNamed("Shell IDList Array")};
  // One slot more than there are formats: asking for five yields four and S_FALSE, while asking
  // for exactly four after the reset yields S_OK.
  FORMATETC entries[5] = {};
  ULONG fetched = 99;
  EXPECT_EQ(formats->Next(5, entries, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(entries[i].cfFormat, expected[i]) << i;
    EXPECT_EQ(entries[i].ptd, nullptr);
    EXPECT_EQ(entries[i].dwAspect, static_cast<DWORD>(DVASPECT_CONTENT));
    EXPECT_EQ(entries[i].lindex, -1);
    EXPECT_EQ(entries[i].tymed, static_cast<DWORD>(TYMED_HGLOBAL));
  }
  EXPECT_EQ(formats->Next(1, entries, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  EXPECT_EQ(formats->Reset(), S_OK);
  EXPECT_EQ(formats->Next(4, entries, &fetched), S_OK);
  EXPECT_EQ(fetched, 4u);

  // Skipping, cloning at the position, one entry without a counter.
  formats->Reset();
  // Both enumerators now stand at entry 2. The clone reads entry 2, then gets only entry 3 of the
  // two it asks for and is at the end. The original has not moved and still delivers entries 2 and
  // 3.
  EXPECT_EQ(formats->Skip(2), S_OK);
  IEnumFORMATETC* clone = nullptr;
  ASSERT_EQ(formats->Clone(&clone), S_OK);
  EXPECT_EQ(clone->Next(1, entries, nullptr), S_OK);
  EXPECT_EQ(entries[0].cfFormat, expected[2]);
  EXPECT_EQ(clone->Next(2, entries, nullptr), S_FALSE);
  EXPECT_EQ(clone->Skip(2), S_FALSE);
  EXPECT_EQ(clone->Next(1, entries, &fetched), S_FALSE);
  EXPECT_EQ(clone->Release(), 0u);
  EXPECT_EQ(formats->Next(2, entries, &fetched), S_OK);
  EXPECT_EQ(entries[1].cfFormat, expected[3]);
  EXPECT_EQ(formats->Clone(nullptr), S_FALSE);
  EXPECT_EQ(formats->Release(), 0u);
}

TEST_F(DataObject, WithoutADocumentThatHasItsFileThereIsNoObject) {
  ItemArray none(nullptr, 10, 10, {});
  // An empty list gives null instead of a set without files.
  EXPECT_EQ(createTransferSet(store, none), nullptr);
}

TEST(DropSource, TheButtonOfTheDragDropsAndEscapeCancels) {
  ZVSIDropSource* source = ZVSIDropSource::create();
  ASSERT_NE(source, nullptr);
  source->AddRef();
  // The mask names the button that began the drag. As long as its bit is among the keys the drag
  // goes on, whatever else is held: MK_RBUTTON | MK_SHIFT still contains MK_RBUTTON. Another
  // button alone counts as a release and drops. Escape is decided first, so it cancels whether the
  // button is held or already up.
  const struct {
    DWORD mask;
    BOOL escape;
    DWORD keys;
    HRESULT result;
  } cases[] = {
      {MK_LBUTTON, FALSE, MK_LBUTTON, S_OK},
      {MK_LBUTTON, FALSE, MK_RBUTTON, DRAGDROP_S_DROP},
      {MK_LBUTTON, FALSE, 0, DRAGDROP_S_DROP},
      {MK_RBUTTON, FALSE, MK_RBUTTON | MK_SHIFT, S_OK},
      {MK_RBUTTON, FALSE, MK_LBUTTON, DRAGDROP_S_DROP},
      {MK_LBUTTON, TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
      {MK_RBUTTON, TRUE, 0, DRAGDROP_S_CANCEL},
  };
  for (const auto& c : cases) {
    source->setButtonMask(c.mask);
    EXPECT_EQ(source->QueryContinueDrag(c.escape, c.keys), c.result) << c.mask << " " << c.escape << " " << c.keys;
  }
  EXPECT_EQ(source->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
  IUnknown* unknown = nullptr;
  EXPECT_EQ(source->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  IDataObject* notThat = nullptr;
  EXPECT_EQ(source->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&notThat)), E_NOINTERFACE);
  // The count went from 1 to 2 with the successful query; the refused one added nothing, so this
  // release leaves 1 and the next one 0.
  EXPECT_EQ(unknown->Release(), 1u);
  EXPECT_EQ(source->Release(), 0u);
}

}  // namespace
