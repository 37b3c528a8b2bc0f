#pragma once
// The one program-wide lock. It guards the preparation state of domains and
// the fields the preparing worker writes into documents (title, icon,
// TitlePending), so that the UI thread never reads them half-changed. It is
// held for a few instructions at a time, never while a file is read, and no
// other lock exists.

#include <stdint.h>

class NamedItem;

// Creates the lock if it does not exist yet; false when it could not be
// made. The first call happens on the UI thread before any worker runs.
bool storeLockReady();

// Holds the lock for the lifetime of the object.
class StoreLockHolder {
 public:
  StoreLockHolder();
  ~StoreLockHolder();
  StoreLockHolder(const StoreLockHolder&) = delete;
  StoreLockHolder& operator=(const StoreLockHolder&) = delete;
};

// The flags word of a document or domain under the lock: the worker changes
// TitlePending of documents and the preparation state of domains while the
// UI thread reads them and sets Hidden, and a change on one thread must not
// be lost to a change on the other.
uint32_t lockedFlags(const NamedItem& item);
void changeFlagsLocked(NamedItem* item, uint32_t set, uint32_t clear);
