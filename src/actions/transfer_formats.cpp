/*
 * Serialises a transfer set into the shell's file formats, with one shared loop that appends a
 * chosen text of each entry and stops at the first failure.
 */
#include "actions/transfer_formats.h"

namespace {

// Lowest byte first, whatever the machine's order: 20 is stored as 20, 0, 0, 0.
void putUint32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

using EntryText = const char* (TransferSet::*)(int32_t) const;

bool appendEach(const TransferSet& set, EntryText text, GlobalBuffer* buffer) {
  for (int32_t i = 0; i < set.count(); ++i) {
    if (!appendText(buffer, (set.*text)(i))) return false;
  }
  return true;
}

}  // namespace

bool buildFileDrop(const TransferSet& set, GlobalBuffer* buffer) {
  uint8_t header[kDropFilesHeaderSize] = {};
  putUint32(header, kDropFilesHeaderSize);
  return appendBytes(buffer, header, sizeof header) && appendEach(set, &TransferSet::path, buffer);
}

bool buildFirstFileName(const TransferSet& set, GlobalBuffer* buffer) {
  // An empty set gives false without touching the buffer.
  return set.count() > 0 && appendText(buffer, set.path(0));
}

bool buildFileNameMap(const TransferSet& set, GlobalBuffer* buffer) {
  return appendEach(set, &TransferSet::targetName, buffer);
}
