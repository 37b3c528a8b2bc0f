#pragma once
// The store the two panes show: the program's one DocumentStore, bound at
// start (a test binds a store of its own). The panes only borrow its
// folders, domains and documents; the store owns them.

class DocumentStore;
class Domain;
class NamedItem;
class RootFolder;

void setViewedStore(DocumentStore* store);
// Null until a store is bound.
DocumentStore* viewedStore();

// The root folder the object is, or null for a domain, a document or none.
RootFolder* asRootFolder(NamedItem* object);

// Whether the domain's documents are ready to be listed, and making them
// so: on the UI thread at once, or by waiting for the worker that has the
// domain in hand.
bool isDomainPrepared(const Domain& domain);
void prepareDomainNow(Domain* domain);
// Asks the preparing pass to take the domain before the others.
void preparePassTakesFirst(Domain* domain);
