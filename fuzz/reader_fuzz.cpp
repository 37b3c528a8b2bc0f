// Fuzzes the cache index reader end to end: the input becomes FAT.DB in a
// folder of its own that holds a few cache files, so that pairs can pass the
// listing test and reach the consumer. The record parser is fed the input on
// its own as well, in a buffer of exactly its size.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cache/cache_index.h"

namespace {

const char* const kCacheFiles[] = {"M0000001.HTM", "m0000002.gif", "A.HTM", "B.HTM", "ONE.HTM", "M2F3EUDH.HTM"};

struct Folder {
  std::string path;
  Folder() {
    char pattern[] = "/tmp/reader_fuzz.XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) abort();
    path = made;
    for (const char* name : kCacheFiles) {
      FILE* f = fopen((path + "/" + name).c_str(), "wb");
      if (f) fclose(f);
    }
  }
  ~Folder() {
    for (const char* name : kCacheFiles) unlink((path + "/" + name).c_str());
    unlink((path + "/FAT.DB").c_str());
    rmdir(path.c_str());
  }
};

// Touches every byte of what the consumer gets, so that the sanitizer sees
// a text that does not end where it should.
bool consumeEntry(const IndexRecord& record, char* url, void* user) {
  size_t* total = static_cast<size_t*>(user);
  *total += strlen(url) + strlen(record.localFileName) + strlen(record.contentType);
  if (*url) url[0] = 'x';
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Folder folder;
  std::vector<uint8_t> record(data, data + size);
  IndexRecord parsed;
  if (parseIndexRecord(record.data(), static_cast<uint32_t>(record.size()), &parsed)) {
    if (strlen(parsed.localFileName) + strlen(parsed.contentType) > size) abort();
  }

  FILE* index = fopen((folder.path + "/FAT.DB").c_str(), "wb");
  if (!index) abort();
  if (size) fwrite(data, 1, size, index);
  fclose(index);
  size_t total = 0;
  MessageCode code = readCacheIndex(folder.path.c_str(), consumeEntry, &total);
  if (code != 0 && code != 0x100310) abort();
  return 0;
}
