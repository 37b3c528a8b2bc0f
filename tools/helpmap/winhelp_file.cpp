/*
 * Takes a WinHelp file apart into named internal files held in memory and packs them together
 * again. Reading starts at the file header, which points to the directory, itself stored as an
 * internal file; the directory's B+ tree then gives the offset of every other one. Writing runs
 * the other way: files first, directory next, and the header last, once the offsets are known.
 * Between the two, putInternalFile changes the list and keeps it in name order, which the
 * directory relies on because writing does not sort.
 */
#include "winhelp_file.h"

#include <stdio.h>

#include <algorithm>
#include <utility>

#include "winhelp_btree.h"

namespace {

constexpr uint32_t kFileMagic = 0x00035F3F;
constexpr size_t kFileHeaderSize = 16;
constexpr size_t kInternalHeaderSize = 9;

// The used bytes of the internal file whose header is at offset.
bool readInternal(const Bytes& bytes, uint32_t offset, uint8_t* flags, Bytes* data, std::string* error) {
  // The comparison with the file size comes before the subtraction, which would wrap around for an
  // offset past the end. Offsets below 16 would point into the file header.
  if (offset < kFileHeaderSize || offset > bytes.size() || bytes.size() - offset < kInternalHeaderSize)
    return fail(error, "an internal file lies outside the file");
  uint32_t reserved = readUint32(bytes, offset);
  uint32_t used = readUint32(bytes, offset + 4);
  size_t start = offset + kInternalHeaderSize;
  // The reserved size has to cover at least the used bytes. With a header at 16 and 100 used
  // bytes, the data runs from 25 up to 125.
  if (used > bytes.size() - start || reserved < used) return fail(error, "an internal file is cut short");
  *flags = bytes[offset + 8];
  data->assign(bytes.begin() + static_cast<long>(start), bytes.begin() + static_cast<long>(start + used));
  return true;
}

// The reserved size includes the 9-byte header, the used size does not: 100 bytes of data give 109
// and 100.
void appendInternal(Bytes* bytes, uint8_t flags, const Bytes& data) {
  appendUint32(bytes, static_cast<uint32_t>(data.size() + kInternalHeaderSize));
  appendUint32(bytes, static_cast<uint32_t>(data.size()));
  bytes->push_back(flags);
  bytes->insert(bytes->end(), data.begin(), data.end());
}

}  // namespace

// The caller has to make sure that both bytes exist; nothing is checked here. The same holds for
// readUint32 and its four bytes.
uint16_t readUint16(const Bytes& bytes, size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); }

// Each byte is widened before its shift, because a byte of 0x80 or more moved up by 24 would not
// fit a signed int.
uint32_t readUint32(const Bytes& bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void appendUint16(Bytes* bytes, uint16_t value) {
  bytes->push_back(static_cast<uint8_t>(value));
  bytes->push_back(static_cast<uint8_t>(value >> 8));
}

void appendUint32(Bytes* bytes, uint32_t value) {
  appendUint16(bytes, static_cast<uint16_t>(value));
  appendUint16(bytes, static_cast<uint16_t>(value >> 16));
}

bool readWinHelpFile(const Bytes& bytes, WinHelpFile* file, std::string* error) {
  file->files.clear();
  if (bytes.size() < kFileHeaderSize || readUint32(bytes, 0) != kFileMagic) return fail(error, "not a WinHelp file");
  Bytes directoryData;
  if (!readInternal(bytes, readUint32(bytes, 4), &file->directoryFlags, &directoryData, error)) return false;
  BTree directory;
  if (!readBTree(directoryData, &directory, error)) return fail(error, "directory: " + *error);
  // The exact structure is what makes entry[0].text and entry[1].number below valid, as readBTree
  // gives every entry one field per letter.
  if (directory.structure != "z4") return fail(error, "the directory is not a tree of names and offsets");
  for (const BTreeEntry& entry : directory.entries) {
    InternalFile internal;
    internal.name = entry[0].text;
    if (!readInternal(bytes, entry[1].number, &internal.flags, &internal.data, error))
      return fail(error, internal.name + ": " + *error);
    file->files.push_back(std::move(internal));
  }
  return true;
}

bool writeWinHelpFile(const WinHelpFile& file, Bytes* bytes, std::string* error) {
  // Reserves room for the header, which is filled in at the end. Offsets taken from the size of
  // bytes therefore count from the start of the file.
  bytes->assign(kFileHeaderSize, 0);
  BTree directory;
  directory.structure = "z4";
  directory.flags = kDirectoryBTreeFlags;
  directory.pageSize = kDirectoryPageSize;
  for (const InternalFile& internal : file.files) {
    BTreeEntry entry(2);
    entry[0].text = internal.name;
    // Taken before the file is appended, so it points to its internal header. The first file is at
    // 16; if it holds 100 bytes, the second is at 16 + 9 + 100 = 125.
    entry[1].number = static_cast<uint32_t>(bytes->size());
    directory.entries.push_back(entry);
    appendInternal(bytes, internal.flags, internal.data);
  }
  Bytes directoryData;
  if (!writeBTree(directory, &directoryData, error)) return fail(error, "directory: " + *error);
  uint32_t directoryStart = static_cast<uint32_t>(bytes->size());
  appendInternal(bytes, file.directoryFlags, directoryData);
  Bytes header;
  appendUint32(&header, kFileMagic);
  appendUint32(&header, directoryStart);
  appendUint32(&header, 0xFFFFFFFF);  // no free blocks
  // The total size, known only now that the directory has been appended.
  appendUint32(&header, static_cast<uint32_t>(bytes->size()));
  std::copy(header.begin(), header.end(), bytes->begin());
  return true;
}

// Names must match exactly, letter case included. The pointer leads into file.files and stays good
// only until that list changes; null means there is no such file.
const InternalFile* findInternalFile(const WinHelpFile& file, const std::string& name) {
  for (const InternalFile& internal : file.files)
    if (internal.name == name) return &internal;
  return nullptr;
}

void putInternalFile(WinHelpFile* file, InternalFile internal) {
  // The binary search needs the list sorted by byte value. It gives the first name not less than
  // the new one, which is either the file to replace or the place to insert: "|CTXOMAP" goes after
  // "|CONTEXT".
  auto at = std::lower_bound(file->files.begin(), file->files.end(), internal.name,
                             [](const InternalFile& a, const std::string& name) { return a.name < name; });
  if (at != file->files.end() && at->name == internal.name)
    *at = std::move(internal);
  else
    file->files.insert(at, std::move(internal));
}

bool readWholeBinaryFile(const std::string& path, Bytes* bytes) {
  FILE* in = fopen(path.c_str(), "rb");
  if (!in) return false;
  bytes->clear();
  uint8_t block[65536];
  size_t got;
  while ((got = fread(block, 1, sizeof block, in)) > 0) bytes->insert(bytes->end(), block, block + got);
  // fread gives 0 both at the end and on an error, and only ferror tells them apart. After an
  // error, bytes keeps what was read so far.
  bool ok = !ferror(in);
  fclose(in);
  return ok;
}

bool writeWholeBinaryFile(const std::string& path, const Bytes& bytes) {
  FILE* out = fopen(path.c_str(), "wb");
  if (!out) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // fclose stands first so that the file is closed even after a short write. Its result counts
  // too, since buffered bytes may fail to reach the disk only then.
  return fclose(out) == 0 && ok;
}
