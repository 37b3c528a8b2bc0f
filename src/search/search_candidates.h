#pragma once
// The documents a content search looks at. The lists are the caller's:
// unsorted and not owning, so that the documents stay the store's.

class Document;
class DocumentStore;
class ItemArray;
class NamedItem;

// A page or a plain text (types 0 and 1) whose cache file still exists.
// Hidden documents are searched like the others.
bool isSearchCandidate(const DocumentStore& store, const Document& document);

// Each adds the candidates among its documents at the end of the list, in
// their order; false when memory ran out.
bool addDocumentCandidate(const DocumentStore& store, Document* document, ItemArray* list);
// A domain's documents; for a top-level folder (the cache root, or the
// Search Results folder) every document of each of its domains.
bool addFolderCandidates(const DocumentStore& store, NamedItem* folder, ItemArray* list);
