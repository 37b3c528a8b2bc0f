#pragma once

#include "base/message_code.h"

class Document;
class DocumentStore;

// Quick View of the document's cache file: the system directory's
// VIEWERS\QUIKVIEW.EXE, started through the shell with "-v -f:" and the
// file's path in quotes, without waiting for it. 0, or kQuickViewFailed.
MessageCode quickView(const DocumentStore& store, const Document& document);
