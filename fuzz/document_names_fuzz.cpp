// Builds a document from an index entry of the input and checks what the
// program derives from it: the suggested file names in both forms are
// usable names that stay in the chosen folder, and the cache file's path
// stays inside the cache directory. The input holds the URL, the local file
// name, the content type and a page title, separated by NULs.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <string>

#include "cache/cache_index.h"
#include "cache/document.h"
#include "cache/document_names.h"
#include "cache/document_store.h"
#include "format/string_helpers.h"

namespace {

void check(bool condition) {
  if (!condition) abort();
}

bool isDevice(const std::string& base) {
  std::string upper;
  for (char c : base) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONIN$", "CONOUT$"}) {
    if (upper == device) return true;
  }
  return upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) &&
         upper[3] >= '0' && upper[3] <= '9';
}

void checkName(const char* name, bool shortForm) {
  size_t length = strlen(name);
  check(length > 0 && length < static_cast<size_t>(kSuggestedNameCapacity));
  check(!strpbrk(name, "\\/:*?<>\"|"));
  for (size_t i = 0; i < length; ++i) check(static_cast<unsigned char>(name[i]) >= 32);
  check(name[length - 1] != '.' && name[length - 1] != ' ');
  check(strspn(name, ".") < length);
  std::string base(name, strcspn(name, "."));
  while (!base.empty() && (base.back() == ' ' || base.back() == '.')) base.pop_back();
  check(!isDevice(base));
  if (shortForm) {
    check(strspn(name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") == length);
    const char* dot = strchr(name, '.');
    check(!dot || !strchr(dot + 1, '.'));
  }
}

DocumentStore& store() {
  static DocumentStore* instance = [] {
    DocumentStore* made = new DocumentStore("/nonexistent/ZEVO.INI");
    made->setCacheDirectory("C:\\cache");
    return made;
  }();
  return *instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::string parts[4];
  size_t start = 0;
  for (int i = 0; i < 4 && start <= input.size(); ++i) {
    size_t end = input.find('\0', start);
    if (end == std::string::npos) end = input.size();
    parts[i] = input.substr(start, end - start);
    start = end + 1;
  }
  IndexRecord record = {};
  record.localFileName = parts[1].c_str();
  record.contentType = parts[2].c_str();
  std::unique_ptr<Document> made(createDocument(record, parts[0].c_str(), &store().typeList));
  if (!made || made->status() != 0) return 0;
  Document& document = *made;
  if (!parts[3].empty()) document.installTitle(duplicateOrEmpty(parts[3].c_str()));
  char name[kSuggestedNameCapacity];
  checkName(suggestFileName(document, name, false), false);
  checkName(suggestFileName(document, name, true), true);
  char path[kDocumentPathCapacity];
  if (documentPath(store(), document, path)) {
    check(strncmp(path, "C:\\cache\\", 9) == 0);
    std::string rest(path + 9);
    check(rest.find(':') == std::string::npos && rest[0] != '\\' && rest[0] != '/');
    std::string wrapped = "\\" + rest + "\\";
    for (char& c : wrapped) {
      if (c == '/') c = '\\';
    }
    check(wrapped.find("\\..\\") == std::string::npos);
  } else {
    check(path[0] == 0);
  }
  return 0;
}
