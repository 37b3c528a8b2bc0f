#include "extract/page_title.h"

#include <stdint.h>
#include <string.h>

#include <new>

#include "extract/html_scanner_text.h"
#include "platform/platform.h"

namespace {

// A title is looked for in this many bytes first, then block by block.
constexpr int32_t kFirstRead = 4 * 1024;
constexpr int32_t kBlock = 16 * 1024;
// What a tag cut by the end of a block leaves before it: the longer tag but
// its last byte.
constexpr int32_t kCarry = sizeof kTitleClose - 2;

// The first position in [from, end) where the lower-case tag begins, case
// by the system's lowering as findNoCase compares; -1 when there is none.
int32_t findTag(const char* bytes, int32_t from, int32_t end, const char* tag) {
  const unsigned char* lower = platform::lowerCaseTable();
  int32_t length = static_cast<int32_t>(strlen(tag));
  for (int32_t i = from; i + length <= end; ++i) {
    int32_t k = 0;
    while (k < length && lower[static_cast<unsigned char>(bytes[i + k])] == static_cast<unsigned char>(tag[k])) ++k;
    if (k == length) return i;
  }
  return -1;
}

// The element's text that has left the buffer, read again from the file.
char* rereadTitle(platform::File* file, int64_t start, int64_t length) {
  if (length >= INT32_MAX || !platform::seekFile(file, start, platform::SeekFrom::Start)) return nullptr;
  char* title = new (std::nothrow) char[static_cast<size_t>(length) + 1];
  if (!title) return nullptr;
  int32_t count = static_cast<int32_t>(length);
  if (platform::readFile(file, title, count) != count) {
    delete[] title;
    return nullptr;
  }
  // The browser may have written the file meanwhile: the text ends where it
  // holds a NUL now.
  title[count] = 0;
  tidyTitle(title);
  return title;
}

}  // namespace

char* readPageTitle(platform::File* file, int64_t size) {
  char* buffer = new (std::nothrow) char[kCarry + kBlock];
  if (!buffer) return nullptr;
  int64_t bufferStart = 0;    // the file offset of buffer[0]
  int32_t used = 0;           // bytes in the buffer
  int32_t from = 0;           // where the search goes on
  int64_t elementStart = -1;  // the offset after <title>, once found
  char* title = nullptr;
  int64_t left = size;
  for (int32_t wanted = kFirstRead;; wanted = kBlock) {
    if (left == 0) break;
    if (left > 0 && left < wanted) wanted = static_cast<int32_t>(left);
    int32_t got = platform::readFile(file, buffer + used, wanted);
    if (got <= 0) break;
    if (left > 0) left -= got;
    const char* nul = static_cast<const char*>(memchr(buffer + used, 0, static_cast<size_t>(got)));
    used += got;
    int32_t end = nul ? static_cast<int32_t>(nul - buffer) : used;
    for (;;) {
      int32_t at = findTag(buffer, from, end, elementStart < 0 ? kTitleOpen : kTitleClose);
      if (at < 0) break;
      if (elementStart < 0) {
        from = at + static_cast<int32_t>(sizeof kTitleOpen - 1);
        elementStart = bufferStart + from;
        continue;
      }
      int64_t length = bufferStart + at - elementStart;
      title = elementStart >= bufferStart
                  ? makeTitle(buffer + (elementStart - bufferStart), static_cast<size_t>(length))
                  : rereadTitle(file, elementStart, length);
      delete[] buffer;
      return title;
    }
    if (nul) break;
    // Positions before the last kCarry bytes have been tried.
    int32_t keep = end - kCarry > from ? end - kCarry : from;
    memmove(buffer, buffer + keep, static_cast<size_t>(end - keep));
    bufferStart += keep;
    used = end - keep;
    from = 0;
  }
  delete[] buffer;
  return title;
}
