#pragma once
// The page reading bench_scan and its peer share, so that the two differ
// only in what they do with the bytes: the paths of a list file, one a
// line, and each file read whole into one buffer with a NUL behind it.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

inline std::vector<std::string> readPageList(const char* listPath) {
  std::vector<std::string> pages;
  FILE* list = fopen(listPath, "rb");
  if (!list) return pages;
  char line[4096];
  while (fgets(line, sizeof line, list)) {
    size_t length = strcspn(line, "\r\n");
    if (length) pages.emplace_back(line, length);
  }
  fclose(list);
  return pages;
}

// The length read; the buffer keeps its room from page to page.
inline size_t readWholePage(const std::string& path, std::vector<char>* buffer) {
  size_t length = 0;
  FILE* file = fopen(path.c_str(), "rb");
  if (file) {
    for (;;) {
      if (buffer->size() < length + 65537) buffer->resize(length + 65537);
      size_t got = fread(buffer->data() + length, 1, 65536, file);
      length += got;
      if (got == 0) break;
    }
    fclose(file);
  }
  if (buffer->empty()) buffer->resize(1);
  (*buffer)[length] = 0;
  return length;
}
