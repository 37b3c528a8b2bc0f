#pragma once
// The container of a WinHelp file (.hlp): a 16-byte header, the internal
// files, each behind a 9-byte header, and a directory of them kept as a
// B+ tree of {name, file offset}. Format facts from the public description
// of the format; every integer is little-endian.
#include <stdint.h>

#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct InternalFile {
  std::string name;  // "|CONTEXT", "|TOPIC", ...
  uint8_t flags = 0;
  Bytes data;  // the used bytes, after the file's own header
};

struct WinHelpFile {
  std::vector<InternalFile> files;  // in the directory's order (by name)
  uint8_t directoryFlags = 0;
};

// False with a reason for anything that is not a well-formed file.
bool readWinHelpFile(const Bytes& bytes, WinHelpFile* file, std::string* error);
// The files packed one after the other, then the directory. Fails when the
// directory does not fit in one page.
bool writeWinHelpFile(const WinHelpFile& file, Bytes* bytes, std::string* error);

const InternalFile* findInternalFile(const WinHelpFile& file, const std::string& name);
// Replaces the file of that name or inserts it in name order.
void putInternalFile(WinHelpFile* file, InternalFile internal);

bool readWholeBinaryFile(const std::string& path, Bytes* bytes);
bool writeWholeBinaryFile(const std::string& path, const Bytes& bytes);

// Sets the reason and gives false, for the readers' and writers' failures.
inline bool fail(std::string* error, const std::string& reason) {
  *error = reason;
  return false;
}

uint16_t readUint16(const Bytes& bytes, size_t at);
uint32_t readUint32(const Bytes& bytes, size_t at);
void appendUint16(Bytes* bytes, uint16_t value);
void appendUint32(Bytes* bytes, uint32_t value);
