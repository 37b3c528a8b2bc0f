#pragma once
// The B+ trees inside a WinHelp file: a 38-byte header, then pages of a
// fixed size. The header's structure string says what an entry holds, one
// letter per field: 'L', '4' a 32-bit number, '2' a 16-bit number, 'z',
// 'F', 'i' a NUL-terminated text. Leaf pages hold the entries and are
// chained; index pages only lead to them.
#include <stdint.h>

#include <string>
#include <vector>

#include "winhelp_file.h"

struct BTreeField {
  uint32_t number = 0;
  std::string text;
};
using BTreeEntry = std::vector<BTreeField>;

struct BTree {
  std::string structure;
  uint16_t flags = 0;
  uint16_t pageSize = 0;
  std::vector<BTreeEntry> entries;  // in leaf order
};

bool readBTree(const Bytes& data, BTree* tree, std::string* error);
// A tree of one leaf page (the entries must be in key order already);
// fails when they do not fit in it.
bool writeBTree(const BTree& tree, Bytes* data, std::string* error);

// Directory flags and page sizes as the help compilers write them.
constexpr uint16_t kBTreeFlags = 0x0002;
constexpr uint16_t kDirectoryBTreeFlags = 0x0402;
constexpr uint16_t kDirectoryPageSize = 1024;
constexpr uint16_t kBTreePageSize = 2048;
