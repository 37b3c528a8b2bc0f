// Splits, resolves, compares and writes back URLs from the input: the part
// before the first newline is the link, the rest its base. Checks that every
// output stays inside its buffer and that the records keep their contract.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "extract/url.h"

namespace {

void check(bool condition) {
  if (!condition) abort();
}

void checkRecord(const ParsedUrl& url) {
  check(url.path != nullptr);
  for (const char* text : {url.scheme, url.netLocation, url.host, url.file, url.parameters, url.query, url.fragment}) {
    check(!text || *text);
  }
  check(url.schemeNumber >= -1 && url.schemeNumber < url_scheme::kCount);
  check(url.port >= -1);
}

void checkFormat(const ParsedUrl& url, uint32_t parts) {
  char buffer[80];
  for (int32_t capacity : {1, 2, 17, 64}) {
    memset(buffer, 0x5A, sizeof buffer);
    int32_t length = formatUrl(url, buffer, capacity, parts);
    check(length >= 0 && length < capacity);
    check(buffer[length] == 0 && static_cast<int32_t>(strlen(buffer)) == length);
    for (size_t i = static_cast<size_t>(capacity); i < sizeof buffer; ++i) check(buffer[i] == 0x5A);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t newline = input.find('\n');
  std::string link = input.substr(0, newline);
  std::string base = newline == std::string::npos ? std::string("http://h/a/b.htm") : input.substr(newline + 1);
  bool isDirectory = size > 0 && (data[0] & 1);

  ParsedUrl linkUrl;
  ParsedUrl baseUrl;
  if (parseUrlRange(&linkUrl, link.data(), link.size(), isDirectory) != kSuccess) return 0;
  if (parseUrl(&baseUrl, base.c_str()) != kSuccess) return 0;
  checkRecord(linkUrl);
  checkRecord(baseUrl);
  checkFormat(linkUrl, url_part::kAll);

  uint32_t before = compareUrls(linkUrl, baseUrl);
  check(before == 0 || (before & 0x15) == 0x15);
  if (resolveUrl(&linkUrl, baseUrl) != kSuccess) return 0;
  checkRecord(linkUrl);
  checkFormat(linkUrl, url_part::kAllButFragment);
  check(compareUrls(linkUrl, linkUrl) != 0);
  return 0;
}
