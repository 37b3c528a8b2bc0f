/*
 * Turns the bytes of a B+ tree into a flat list of entries and back. Reading checks the header,
 * goes down to the first leaf, then follows the links between leaves, decoding each entry by the
 * letters of the structure string. Writing takes the simpler way of a single leaf that is also the
 * root, so it needs no index pages but is limited to what one page holds. Both directions share
 * the field letters and header sizes below, which have to stay in step.
 */
#include "winhelp_btree.h"

#include <string.h>

namespace {

constexpr uint16_t kBTreeMagic = 0x293B;
constexpr size_t kHeaderSize = 38;
constexpr size_t kStructureSize = 16;
constexpr size_t kLeafHeaderSize = 8;
constexpr size_t kIndexHeaderSize = 6;

bool isNumberField(char letter) { return letter == 'L' || letter == '4' || letter == '2'; }
bool isTextField(char letter) { return letter == 'z' || letter == 'F' || letter == 'i'; }

// One entry of a leaf page read from at, which moves past it; false when it
// runs past end.
bool readEntry(const Bytes& data, const std::string& structure, size_t end, size_t* at, BTreeEntry* entry) {
  // Resets all fields, so a number field has empty text and a text field has number 0.
  entry->assign(structure.size(), BTreeField());
  for (size_t i = 0; i < structure.size(); ++i) {
    char letter = structure[i];
    if (isTextField(letter)) {
      // The search stops at the page's end, so a text without its NUL is refused instead of
      // running on into the next page.
      const void* nul = memchr(data.data() + *at, 0, end - *at);
      if (!nul) return false;
      size_t length = static_cast<size_t>(static_cast<const uint8_t*>(nul) - (data.data() + *at));
      (*entry)[i].text.assign(reinterpret_cast<const char*>(data.data() + *at), length);
      *at += length + 1;
    } else {
      size_t width = letter == '2' ? 2 : 4;
      // Subtracting from end keeps the test free of overflow; at never passes end, because each
      // field is checked before at moves.
      if (end - *at < width) return false;
      (*entry)[i].number = width == 2 ? readUint16(data, *at) : readUint32(data, *at);
      *at += width;
    }
  }
  return true;
}

}  // namespace

bool readBTree(const Bytes& data, BTree* tree, std::string* error) {
  tree->entries.clear();
  if (data.size() < kHeaderSize || readUint16(data, 0) != kBTreeMagic) return fail(error, "not a B+ tree");
  tree->flags = readUint16(data, 2);
  tree->pageSize = readUint16(data, 4);
  const char* structure = reinterpret_cast<const char*>(data.data() + 6);
  // The string fills 16 bytes and may lack a NUL when all are used, hence strnlen. The size check
  // above guarantees that these bytes exist.
  tree->structure.assign(structure, strnlen(structure, kStructureSize));
  if (tree->structure.empty()) return fail(error, "the tree's entries have no fields");
  // Letters are checked once here, so readEntry can treat whatever is not text or '2' as a 32-bit
  // number.
  for (char letter : tree->structure)
    if (!isNumberField(letter) && !isTextField(letter))
      return fail(error, std::string("unknown field '") + letter + "' in the tree's entries");
  // Page numbers are signed, so that 0xFFFF reads as -1, the mark for no page.
  int16_t root = static_cast<int16_t>(readUint16(data, 26));
  int16_t totalPages = static_cast<int16_t>(readUint16(data, 30));
  int16_t levels = static_cast<int16_t>(readUint16(data, 32));
  uint32_t totalEntries = readUint32(data, 34);
  size_t pageSize = tree->pageSize;
  // The minimum page size also keeps the division from dividing by zero. Only whole pages count:
  // with 2048-byte pages, 2086 bytes hold one page after the header, 2085 hold none.
  if (pageSize < kLeafHeaderSize || totalPages < 0 ||
      (data.size() - kHeaderSize) / pageSize < static_cast<size_t>(totalPages))
    return fail(error, "the tree's pages lie outside it");
  // An empty tree ends here, before its root is looked at, so the root need not name a real page.
  if (totalEntries == 0) return true;
  // Page 0 starts right behind the header; with 2048-byte pages, page 2 starts at 38 + 2 * 2048 =
  // 4134.
  auto pageStart = [&](int16_t page) { return kHeaderSize + static_cast<size_t>(page) * pageSize; };
  auto validPage = [&](int16_t page) { return page >= 0 && page < totalPages; };
  // Down the first child of each index page to the first leaf.
  int16_t page = root;
  // With one level the root is itself a leaf and the loop does not run; three levels mean two
  // steps down. The first child's number stands at byte 4 of an index page.
  for (int level = 1; level < levels; ++level) {
    if (!validPage(page)) return fail(error, "an index page of the tree is missing");
    if (pageSize < kIndexHeaderSize) return fail(error, "the tree's pages are too small");
    page = static_cast<int16_t>(readUint16(data, pageStart(page) + 4));
  }
  // Along the chain of leaves; never more leaves than pages.
  for (int16_t visited = 0; page != -1; ++visited) {
    // The visit count stops a chain that links back to an earlier leaf, which would otherwise
    // never end.
    if (!validPage(page) || visited >= totalPages) return fail(error, "the tree's leaves are broken");
    size_t at = pageStart(page);
    size_t end = at + pageSize;
    int16_t count = static_cast<int16_t>(readUint16(data, at + 2));
    int16_t next = static_cast<int16_t>(readUint16(data, at + 6));
    at += kLeafHeaderSize;
    for (int16_t i = 0; i < count; ++i) {
      BTreeEntry entry;
      if (!readEntry(data, tree->structure, end, &at, &entry)) return fail(error, "an entry runs past its page");
      tree->entries.push_back(entry);
    }
    page = next;
  }
  // Also catches a chain that ends too early, such as a root of -1 in a tree that claims entries.
  if (tree->entries.size() != totalEntries) return fail(error, "the tree holds another number of entries than it says");
  return true;
}

bool writeBTree(const BTree& tree, Bytes* data, std::string* error) {
  // At most 15 letters, so at least one zero byte follows them in the 16-byte field.
  if (tree.structure.empty() || tree.structure.size() >= kStructureSize) return fail(error, "bad entry structure");
  // Entries are packed first because their total size decides whether they fit and is needed for
  // the page's unused count. A "z4" entry named "|CONTEXT" takes 8 + 1 + 4 = 13 bytes.
  Bytes entries;
  for (const BTreeEntry& entry : tree.entries) {
    if (entry.size() != tree.structure.size()) return fail(error, "an entry does not match the structure");
    for (size_t i = 0; i < entry.size(); ++i) {
      char letter = tree.structure[i];
      if (isTextField(letter)) {
        entries.insert(entries.end(), entry[i].text.begin(), entry[i].text.end());
        entries.push_back(0);
      } else if (letter == '2') {
        // Only the low 16 bits are kept; a larger number is not reported.
        appendUint16(&entries, static_cast<uint16_t>(entry[i].number));
      } else if (isNumberField(letter)) {
        appendUint32(&entries, entry[i].number);
      } else {
        return fail(error, "bad entry structure");
      }
    }
  }
  // The first test keeps the subtraction from going below zero. A 1024-byte page leaves 1016 bytes
  // for entries, enough for 78 of 13 bytes each.
  if (tree.pageSize < kLeafHeaderSize || entries.size() > tree.pageSize - kLeafHeaderSize)
    return fail(error, "the entries do not fit in one page");
  data->clear();
  appendUint16(data, kBTreeMagic);
  appendUint16(data, tree.flags);
  appendUint16(data, tree.pageSize);
  Bytes structure(kStructureSize, 0);
  memcpy(structure.data(), tree.structure.data(), tree.structure.size());
  data->insert(data->end(), structure.begin(), structure.end());
  appendUint16(data, 0);       // must be zero
  appendUint16(data, 0);       // page splits
  appendUint16(data, 0);       // root page
  appendUint16(data, 0xFFFF);  // must be -1
  appendUint16(data, 1);       // total pages
  appendUint16(data, 1);       // levels
  appendUint32(data, static_cast<uint32_t>(tree.entries.size()));
  // The leaf page begins here. One 13-byte entry in a 1024-byte page leaves 1024 - 8 - 13 = 1003
  // unused bytes.
  appendUint16(data, static_cast<uint16_t>(tree.pageSize - kLeafHeaderSize - entries.size()));  // unused bytes
  appendUint16(data, static_cast<uint16_t>(tree.entries.size()));
  appendUint16(data, 0xFFFF);  // no previous leaf
  appendUint16(data, 0xFFFF);  // no next leaf
  data->insert(data->end(), entries.begin(), entries.end());
  // Pads the page with zeros to its full size, since readBTree accepts only whole pages.
  data->resize(kHeaderSize + tree.pageSize, 0);
  return true;
}
