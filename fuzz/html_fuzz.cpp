// Scans the input as a cached page and decodes it. Checks that the segments
// follow each other without gaps and put together are exactly the input,
// that every attribute lies inside its tag, that the in-place text
// functions never write past their input, and that a page's file read in
// blocks gives the title of its whole text.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "extract/html_scanner.h"
#include "extract/html_scanner_text.h"
#include "extract/page_title.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

namespace {

void check(bool condition) {
  if (!condition) abort();
}

void checkScan(const std::string& page) {
  ScanState state;
  initScanState(&state, page.c_str());
  const char* expectedStart = page.c_str();
  const char* end = page.c_str() + page.size();
  while (nextSegment(&state)) {
    check(state.segmentStart == expectedStart);
    check(state.segmentEnd > state.segmentStart && state.segmentEnd <= end);
    if (state.tagIndex >= 0) {
      check(*state.segmentStart == '<');
      check(state.tagIndex < html_tag::kCommentStart);
    }
    while (nextAttribute(&state)) {
      check(state.attributeStart > state.segmentStart);
      check(state.attributeStart + state.attributeLength <= state.segmentEnd);
      check(state.valueStart >= state.attributeStart && state.valueLength > 0);
      check(state.valueStart + state.valueLength <= state.attributeStart + state.attributeLength);
      check(linkRoles(state.tagIndex, state.attributeIndex) == (state.roles & 0xFF));
    }
    expectedStart = state.segmentEnd;
  }
  check(expectedStart == end);
}

// The function applied in place and into a separate buffer gives the same
// text, no longer than the input.
void checkInPlace(void (*function)(char*, const char*), const std::string& text) {
  std::string inPlace = text;
  function(&inPlace[0], inPlace.c_str());
  std::string separate(text.size() + 1, '\x5A');
  function(&separate[0], text.c_str());
  check(strlen(inPlace.c_str()) <= text.size());
  check(strcmp(inPlace.c_str(), separate.c_str()) == 0);
}

std::string titleText(char* title) {
  std::string text = title ? std::string("=") + title : std::string("none");
  releaseText(title);
  return text;
}

void checkTitleOfFile(const std::string& bytes) {
  static char path[] = "/tmp/html_fuzz.XXXXXX";
  static const bool made = [] {
    int descriptor = mkstemp(path);
    if (descriptor < 0) abort();
    close(descriptor);
    atexit([] { unlink(path); });
    return true;
  }();
  (void)made;
  FILE* out = fopen(path, "wb");
  if (!out) abort();
  if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), out);
  fclose(out);
  platform::File* file = platform::openForReading(path);
  if (!file) abort();
  std::string read = titleText(readPageTitle(file));
  platform::closeFile(file);
  check(read == titleText(extractTitle(bytes.c_str())));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The program reads pages as NUL-terminated texts: a NUL ends the page.
  std::string page(reinterpret_cast<const char*>(data), size);
  page.resize(strlen(page.c_str()));
  checkScan(page);
  checkInPlace(decodeEntities, page);
  checkInPlace(stripTags, page);
  checkInPlace(foldWhitespace, page);

  // Decoding produces no NUL that would cut the text: a marker behind the
  // page (which no reference can swallow) survives.
  std::string marked = page +
                       "\x01"
                       "END";
  decodeEntities(&marked[0], marked.c_str());
  size_t length = strlen(marked.c_str());
  check(length >= 4 && strcmp(marked.c_str() + length - 4,
                              "\x01"
                              "END") == 0);

  // The counted form over the raw bytes, NULs and all, stays inside them.
  std::string raw(reinterpret_cast<const char*>(data), size);
  raw += '\0';
  int32_t decodedLength = decodeEntitiesInPlace(&raw[0], static_cast<int32_t>(size));
  check(decodedLength >= 0 && static_cast<size_t>(decodedLength) <= size &&
        raw[static_cast<size_t>(decodedLength)] == 0);

  char* title = extractTitle(page.c_str());
  if (title) {
    size_t length = strlen(title);
    check(length <= page.size());
    check(length == 0 || (title[0] != ' ' && title[length - 1] != ' '));
    releaseText(title);
  }
  // The title read from the file block by block is the title of the whole
  // text, the NUL included, also with the page behind the end of the first
  // read.
  std::string file(reinterpret_cast<const char*>(data), size);
  checkTitleOfFile(file);
  checkTitleOfFile(std::string(1000, 'x') + file);
  return 0;
}
