// The HTML scanner as a whole process, for bench/scan to time next to its
// peers: reads every page of a list (one path a line) and cuts it into
// segments with every link attribute, as the saving and the link survey
// do. Prints the pages, bytes and link values found; with --links, every
// link as "path TAB tag TAB attribute TAB value", without the repeats of an
// attribute in its tag that browsers ignore, for the check against an
// HTML5 parser's reading of the same pages (bench_scan_gumbo). With
// --read, the floor: the same reads and one pass over every byte, which
// prints their sum.
//   bench_scan [--links | --read] PAGE_LIST
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "page_list.h"
#include "extract/html_scanner.h"

int main(int argc, char** argv) {
  bool printLinks = argc == 3 && strcmp(argv[1], "--links") == 0;
  bool readOnly = argc == 3 && strcmp(argv[1], "--read") == 0;
  if (argc != 2 && !printLinks && !readOnly) {
    fputs("usage: bench_scan [--links | --read] PAGE_LIST\n", stderr);
    return 2;
  }
  std::vector<std::string> pages = readPageList(argv[argc - 1]);
  if (pages.empty()) {
    fprintf(stderr, "bench_scan: no pages in %s\n", argv[argc - 1]);
    return 2;
  }
  std::vector<char> buffer;
  uint64_t bytes = 0, links = 0;
  if (readOnly) {
    uint64_t sum = 0;
    for (const std::string& page : pages) {
      size_t length = readWholePage(page, &buffer);
      bytes += length;
      const unsigned char* text = reinterpret_cast<const unsigned char*>(buffer.data());
      for (size_t i = 0; i < length; ++i) sum += text[i];
    }
    printf("%zu pages, %llu bytes, sum %llu\n", pages.size(), static_cast<unsigned long long>(bytes),
           static_cast<unsigned long long>(sum));
    return 0;
  }
  for (const std::string& page : pages) {
    bytes += readWholePage(page, &buffer);
    ScanState state;
    initScanState(&state, buffer.data());
    while (nextSegment(&state)) {
      while (nextAttribute(&state)) {
        if (attributeRepeatsLater(state)) continue;
        ++links;
        if (printLinks) {
          printf("%s\t%s\t%s\t%.*s\n", page.c_str(), tagName(state.tagIndex), attributeName(state.attributeIndex),
                 static_cast<int>(state.valueLength), state.valueStart);
        }
      }
    }
  }
  if (!printLinks) {
    printf("%zu pages, %llu bytes, %llu links\n", pages.size(), static_cast<unsigned long long>(bytes),
           static_cast<unsigned long long>(links));
  }
  return 0;
}
