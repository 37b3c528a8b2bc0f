/*
 * Plants copies of older records in the unused gap of index pages, after the library has finished
 * with the file. The whole file is read into memory, each copy goes into the page that still holds
 * a pair with the same key, and the file is written back once every copy has found room. The count
 * of pairs in a page is not changed, so the copies stay outside its live table.
 */
#include "leftovers.h"

#include <stdio.h>
#include <string.h>

#include <fstream>
#include <iterator>
#include <map>

namespace {

// A view of one page inside the file buffer, which it does not own. Words are 16-bit in the byte
// order of the index: word 0 is the count of offsets, and the offsets follow from word 1.
struct PageTable {
  uint8_t* page;
  uint32_t size;
  bool bigEndian;

  uint32_t word(uint32_t index) const {
    const uint8_t* at = page + 2 * index;
    return bigEndian ? (at[0] << 8 | at[1]) : (at[0] | at[1] << 8);
  }
  void setWord(uint32_t index, uint32_t value) {
    uint8_t* at = page + 2 * index;
    at[bigEndian ? 1 : 0] = static_cast<uint8_t>(value);
    at[bigEndian ? 0 : 1] = static_cast<uint8_t>(value >> 8);
  }
};

// Whether the page holds `key` as one of its ordinary pairs; its lowest
// data offset in *low.
bool holdsKey(const PageTable& table, const std::vector<uint8_t>& key, uint32_t* low) {
  uint32_t n = table.word(0);
  if (n == 0 || (n & 1) || 2 * (n + 3) > table.size) return false;
  uint32_t boundary = table.size;
  bool found = false;
  // Offsets come in pairs, key then data, and items are packed from the page end downwards. A key
  // fills k up to the boundary and its data d up to k, so d is the boundary for the next pair.
  for (uint32_t i = 1; i + 1 <= n; i += 2) {
    uint32_t k = table.word(i), d = table.word(i + 1);
    if (k < 4 || k >= boundary || d < 4 || d >= k) return false;  // markers, big items
    if (boundary - k == key.size() && memcmp(table.page + k, key.data(), key.size()) == 0) found = true;
    boundary = d;
  }
  *low = boundary;
  return found;
}

}  // namespace

bool writeLeftovers(const std::string& indexPath, const std::vector<Leftover>& leftovers, uint32_t pageSize,
                    bool bigEndian) {
  if (leftovers.empty()) return true;
  std::vector<uint8_t> file;
  {
    std::ifstream in(indexPath, std::ios::binary);
    file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // What the leftovers written so far took of each page: the lowest byte
  // of their copies, and the slots past the count.
  struct Taken {
    uint32_t floor;
    uint32_t slots;
  };
  // Keyed by the page's offset in the file. holdsKey sees only live pairs, so without this a
  // second leftover would overwrite the first one in the same page.
  std::map<size_t, Taken> taken;
  for (const Leftover& leftover : leftovers) {
    std::vector<uint8_t> key = encodeIndexKey(leftover.entry);
    std::vector<uint8_t> record = encodeIndexRecord(leftover.entry);
    bool written = false;
    // The header takes the first page.
    for (size_t at = pageSize; at + pageSize <= file.size() && !written; at += pageSize) {
      PageTable table{file.data() + at, pageSize, bigEndian};
      uint32_t low = 0;
      if (!holdsKey(table, key, &low)) continue;
      uint32_t n = table.word(0);
      Taken& used = taken.emplace(at, Taken{low, 0}).first->second;
      low = used.floor;
      // The table, its two words and the slots past them.
      uint32_t slots = used.slots + (leftover.slot ? 1 : 0);
      // With n = 2 the plain table ends at byte 10; a first slot takes words 5 and 6, so it ends
      // at 14.
      uint32_t tableEnd = 2 * (n + 3) + 4 * slots;
      size_t pair = record.size() + key.size();
      // The first test keeps the unsigned subtraction in the second from wrapping.
      if (pair > low || low - pair < tableEnd) {
        fprintf(stderr, "cachebuild: no room for the leftover of %s in its page\n", leftover.entry.url.c_str());
        return false;
      }
      // Data lies below its key, as in a live pair: with low 1000, a record of 150 bytes and a key
      // of 40, the record starts at 810 and the key at 960.
      uint32_t start = low - static_cast<uint32_t>(pair);
      memcpy(table.page + start, record.data(), record.size());
      memcpy(table.page + start + record.size(), key.data(), key.size());
      if (leftover.slot) {
        table.setWord(n + 1 + 2 * slots, start + static_cast<uint32_t>(record.size()));
        table.setWord(n + 2 + 2 * slots, start);
      }
      used.floor = start;
      used.slots = slots;
      written = true;
    }
    if (!written) {
      fprintf(stderr, "cachebuild: no page holds the entry of the leftover %s\n", leftover.entry.url.c_str());
      return false;
    }
  }
  // Reached only when every leftover was placed; an earlier failure leaves the index on disk as it
  // was.
  std::ofstream out(indexPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  out.close();
  if (!out) {
    fprintf(stderr, "cachebuild: cannot write %s\n", indexPath.c_str());
    return false;
  }
  return true;
}
