#pragma once
#include <windows.h>
#include <commctrl.h>

#include "views/document_list_rules.h"

class Document;
class NamedItem;

// The DocumentList, the right pane: the documents of the folder selected in
// the tree, one item per document, every text by callback and the
// document in the item's lParam. The store owns the documents; the list
// borrows them.

constexpr int kDocumentColumnCount = 6;

// Its control id among the frame's children.
constexpr int kDocumentListId = 106;

HWND createDocumentList(HWND parent);
// The owner-drawn header with the sort arrows; once, after the toolbar
// exists.
bool setUpDocumentListHeader(HWND list);
// WM_NOTIFY from the list (control id 106).
LRESULT handleDocumentListNotify(NMHDR* header);
ListStatistics documentListStatistics();
// The next fill rewrites and re-sorts every item (the titles have changed).
void markDocumentListForResort();

// Brings the items in line with a folder (null: the tree's selected one)
// without clearing them: items of documents now excluded go, new documents
// are appended, and the list is sorted when anything was appended.
void fillDocumentList(NamedItem* folder);

// Calls the function for the document of each selected item, in list
// order.
using DocumentVisitor = void (*)(Document* document, void* argument);
void forEachSelectedDocument(DocumentVisitor visit, void* argument);
// The document of the first selected item, or null.
Document* firstSelectedDocument();

// Nesting suspensions: while the statistics are suspended the item
// notifications leave the counters alone, and the last resume recounts them
// and rewrites the status bar; while redraw is suspended the control does
// not paint.
void suspendDocumentListStatistics();
void resumeDocumentListStatistics();
void suspendDocumentListRedraw();
void resumeDocumentListRedraw();

// The list's commands: Select All and Invert Selection (1205, 1206), List
// and Details (1305, 1306), the filters (1307 to 1309) and the sort keys
// (1314 to 1319). False for any other command. Text Only and Web Pages
// Only are handled only while Display All is off.
bool handleDocumentListCommand(int command);

// Where a drag of the selected documents starts (LVN_BEGINDRAG with the
// left button, LVN_BEGINRDRAG with the right one); none by default.
using DocumentDragStarter = void (*)(bool rightButton);
void setDocumentDragStarter(DocumentDragStarter starter);
