// Saves a page whose cached bytes are the input, with every option set, from
// a small store whose other documents the page may link to, and checks what
// lands on disk: only files inside the target folder, each under a name that
// names an entry of that folder, and a copy of the page that grows by a
// bounded amount per link. The first byte chooses the SaveOptions.
#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include "cache/cache_index.h"
#include "cache/document.h"
#include "cache/document_store.h"
#include "extract/extractor.h"
#include "extract/html_scanner.h"

namespace {

void check(bool condition) {
  if (!condition) abort();
}

// The bound of the engine: a value of at most 4096 bytes, resolved against a
// base of at most as many and the page's URL, in the missing-page form.
constexpr size_t kGrowthPerLink = 2 * 4096 + 256;
constexpr const char* kPageUrl = "http://www.site.test/dir/page.html";

struct Fixture {
  std::string root;
  std::string cache;
  std::string target;
  std::string pageFile;
  DocumentStore* store;
};

void addEntry(Fixture* fixture, const char* url, const char* file, const char* type, const std::string& body) {
  IndexRecord record = {};
  record.localFileName = file;
  record.contentType = type;
  record.contentLength = static_cast<int32_t>(body.size());
  Document* document = createDocument(record, url, &fixture->store->typeList);
  check(document && document->status() == 0 && insertDocument(&fixture->store->cacheRoot, document) >= 0);
  FILE* out = fopen((fixture->cache + "/" + file).c_str(), "wb");
  check(out != nullptr);
  fwrite(body.data(), 1, body.size(), out);
  fclose(out);
}

void removeFixture();

Fixture& fixture() {
  static Fixture* made = [] {
    auto* f = new Fixture;
    // In memory where the system has such a folder: every run writes files.
    char pattern[] = "/dev/shm/page_rewrite_fuzz.XXXXXX";
    if (access("/dev/shm", W_OK) != 0) memcpy(pattern, "/tmp/page_rewrite_fuzz.XXXXXX", 30);
    check(mkdtemp(pattern) != nullptr);
    f->root = pattern;
    f->cache = f->root + "/cache";
    f->target = f->root + "/out";
    check(mkdir(f->cache.c_str(), 0755) == 0 && mkdir(f->target.c_str(), 0755) == 0);
    f->store = new DocumentStore((f->root + "/ZEVO.INI").c_str());
    check(f->store->status() == 0 && f->store->setCacheDirectory(f->cache.c_str()));
    addEntry(f, kPageUrl, "M0000001.HTM", "text/html", "");
    addEntry(f, "http://www.site.test/dir/pic.gif", "M0000002.GIF", "image/gif", "GIF89a;");
    addEntry(f, "http://www.site.test/dir/", "M0000003.HTM", "text/html", "<a href=../up/..\\..\\x.htm>");
    addEntry(f, "http://www.site.test/up/..%2F..%2Fescape.htm", "M0000004.HTM", "text/html", "<img src=/con>");
    addEntry(f, "http://www.other.test/far.htm?q=1", "M0000005.HTM", "text/html", "<base href=../../../>");
    addEntry(f, "http://www.other.test/aux.", "M0000006.TXT", "text/plain", "text");
    f->pageFile = f->cache + "/M0000001.HTM";
    atexit(removeFixture);
    return f;
  }();
  return *made;
}

std::set<std::string> entriesOf(const std::string& folder);

void removeFixture() {
  Fixture& f = fixture();
  for (const std::string& folder : {f.target, f.cache}) {
    for (const std::string& name : entriesOf(folder)) unlink((folder + "/" + name).c_str());
    rmdir(folder.c_str());
  }
  unlink((f.root + "/ZEVO.INI").c_str());
  rmdir(f.root.c_str());
}

std::set<std::string> entriesOf(const std::string& folder) {
  std::set<std::string> names;
  DIR* dir = opendir(folder.c_str());
  check(dir != nullptr);
  while (dirent* entry = readdir(dir)) {
    if (strcmp(entry->d_name, ".") && strcmp(entry->d_name, "..")) names.insert(entry->d_name);
  }
  closedir(dir);
  return names;
}

size_t linkCount(const std::string& page) {
  size_t links = 0;
  for (size_t start = 0; start <= page.size(); start += strlen(page.c_str() + start) + 1) {
    ScanState state;
    initScanState(&state, page.c_str() + start);
    while (nextSegment(&state)) {
      while (nextAttribute(&state)) ++links;
    }
  }
  return links;
}

class RecordingHost : public ExtractionHost {
 public:
  void fileSaved(const char*, const char* name) override { names.insert(name); }
  std::set<std::string> names;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fixture& f = fixture();
  uint32_t options = size ? data[0] & save_options::kAll : save_options::kDefault;
  std::string page(reinterpret_cast<const char*>(data), size);
  FILE* out = fopen(f.pageFile.c_str(), "wb");
  check(out != nullptr);
  fwrite(page.data(), 1, page.size(), out);
  fclose(out);

  RecordingHost host;
  MessageCode code = kSuccess;
  Extractor* extractor = createExtractor(*f.store, f.target.c_str(), options, &host, &code);
  check(extractor != nullptr);
  Document* document = findDocument(f.store->cacheRoot, kPageUrl);
  check(addDocument(extractor, document) == 0);
  check(runExtraction(extractor) == kSuccess);
  std::string pageName = extractorItem(*extractor, 0)->localName();
  destroyExtractor(extractor);

  check(entriesOf(f.root) == (std::set<std::string>{"cache", "out"}));
  std::set<std::string> written = entriesOf(f.target);
  check(written == host.names);
  for (const std::string& name : written) {
    check(!name.empty() && name.find_first_of("/\\:") == std::string::npos && name.back() != '.');
    struct stat info;
    check(stat((f.target + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode));
  }
  struct stat saved;
  check(stat((f.target + "/" + pageName).c_str(), &saved) == 0);
  check(static_cast<size_t>(saved.st_size) <= page.size() + linkCount(page) * kGrowthPerLink);
  for (const std::string& name : written) unlink((f.target + "/" + name).c_str());
  return 0;
}
