/*
 * Wraps the selected documents in a data object and hands it to OLE in one of three ways: on the
 * clipboard, by a mouse drag, or by a drop played directly on a target. The selection is read anew
 * for each transfer, and with nothing to transfer no OLE call is made.
 */
#include "actions/transfer_win32.h"

#include "actions/data_object_win32.h"
#include "actions/drop_source_win32.h"
#include "actions/ole_session_win32.h"
#include "actions/transfer_set.h"
#include "base/item_array.h"
#include "cache/document.h"
#include "views/document_list_win32.h"
#include "views/viewed_store.h"

namespace {

struct SelectionList {
  ItemArray* documents;
  bool complete;
};

// The callback cannot stop the walk over the selection, so after a first failure it ignores the
// remaining documents. The cleared flag then rejects the partial list.
void collectDocument(Document* document, void* user) {
  SelectionList* selection = static_cast<SelectionList*>(user);
  if (selection->complete && selection->documents->add(document) < 0) {
    selection->complete = false;
  }
}

}  // namespace

ZVSIDataObject* createSelectionDataObject() {
  const DocumentStore* store = viewedStore();
  if (!store || !firstSelectedDocument()) return nullptr;
  ItemArray documents(nullptr, 10, 10, {});
  SelectionList selection = {&documents, documents.status() == 0};
  forEachSelectedDocument(collectDocument, &selection);
  if (!selection.complete) return nullptr;
  TransferSet* set = createTransferSet(*store, documents);
  return set ? ZVSIDataObject::create(set) : nullptr;
}

void transferSelection(int mode) {
  if (mode != kTransferToClipboard && mode != kTransferByLeftDrag && mode != kTransferByRightDrag) return;
  ZVSIDataObject* object = createSelectionDataObject();
  if (!object) return;
  // Held until the OLE calls are done, so that the object outlives the references they take and
  // drop themselves.
  object->AddRef();
  if (mode == kTransferToClipboard) {
    if (SUCCEEDED(OleSetClipboard(object))) rememberClipboardObject(object);
  } else if (ZVSIDropSource* source = dropSource()) {
    // The button is set before DoDragDrop, which returns only when the drag has ended.
    source->setButtonMask(mode == kTransferByLeftDrag ? MK_LBUTTON : MK_RBUTTON);
    // What the target did is not looked at: the documents stay in the
    // cache in any case.
    DWORD effect = DROPEFFECT_NONE;
    DoDragDrop(object, source, DROPEFFECT_COPY, &effect);
  }
  object->Release();
}

bool dropSelectionOnTarget(IDropTarget* target) {
  ZVSIDataObject* object = target ? createSelectionDataObject() : nullptr;
  if (!object) return false;
  object->AddRef();
  DWORD effect = DROPEFFECT_COPY;
  POINTL origin = {0, 0};
  // Plays the steps of a real drag: entering with the left button down, then dropping with it
  // released. The effect the target answers on entering is passed on to the drop, and a failed
  // entry means no drop.
  HRESULT result = target->DragEnter(object, MK_LBUTTON, origin, &effect);
  if (SUCCEEDED(result)) result = target->Drop(object, 0, origin, &effect);
  object->Release();
  // Success is judged by the result code alone; the effect left by the target is not examined.
  return SUCCEEDED(result);
}

void dragSelectedDocuments(bool rightButton) {
  transferSelection(rightButton ? kTransferByRightDrag : kTransferByLeftDrag);
}
