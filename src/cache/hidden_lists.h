#pragma once
#include <stdint.h>

#include "base/message_code.h"

class DocumentStore;
class Document;
class Domain;

// Hosts and single documents the user has hidden. The store keeps their
// names in two sorted lists, read from the INI file when the store is made
// and written back at exit, sections "Hidden Hosts" and "Hidden Files";
// every load applies them to the new domains and documents.

// Reads both lists (the files only when the hosts could be read): 0, or -1
// when an entry could not be added.
MessageCode readHiddenLists(DocumentStore* store);

// After a load: sets Hidden on the domains and documents the lists name.
void markHiddenHosts(DocumentStore* store);
void markHiddenFiles(DocumentStore* store);

// The user's commands: the flag and the list change together.
bool hideDocument(DocumentStore* store, Document* document);
void unhideDocument(DocumentStore* store, Document* document);
bool hideDomain(DocumentStore* store, Domain* domain);
void unhideDomain(DocumentStore* store, Domain* domain);
void unhideAll(DocumentStore* store);

// Writes both lists: 0, -1 (nothing written), or the store's status when it
// is not usable. After a completed load the lists are rebuilt from the
// Hidden flags first, which drops the entries of hosts and documents that
// have left the cache. Until a load has completed (none yet, or the last one
// failed after the documents were dropped) the flags do not cover the
// entries, and the lists are written as they stand: a failed refresh must
// not lose them.
MessageCode saveHiddenLists(DocumentStore* store);
