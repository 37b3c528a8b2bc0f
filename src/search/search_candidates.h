#pragma once
// The documents a content search looks at. The lists are the caller's:
// unsorted and not owning, so that the documents stay the store's.

class Document;
class ItemArray;
class NamedItem;

// A page or a plain text (types 0 and 1) whose cache file has not been
// deleted. Hidden documents are searched like the others. Whether the file
// is still there the search finds out when it reads it: asking the system
// once more beforehand, on the UI thread, cost as much as the search.
bool isSearchCandidate(const Document& document);

// Each adds the candidates among its documents at the end of the list, in
// their order; false when memory ran out.
bool addDocumentCandidate(Document* document, ItemArray* list);
// A domain's documents; for a top-level folder (the cache root, or the
// Search Results folder) every document of each of its domains.
bool addFolderCandidates(NamedItem* folder, ItemArray* list);
