// Fuzzes the cache index reader end to end: the input becomes FAT.DB in a
// folder of its own that holds a few cache files, so that pairs can pass the
// listing test and reach the consumer. The record parser, and the reading of
// the codings behind a record's type, are fed the input on its own as well,
// in a buffer of exactly its size. The reading that follows the hash's chains
// to tell live pairs from stale ones must hand on what the plain walk hands
// on, leaving out at most the pairs of header and bitmap pages, and besides
// the big items it reads from their chains, no more of them than it counts.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <deque>
#include <string>
#include <vector>

#include "cache/cache_index.h"
#include "cache/index_survey.h"
#include "cache/record_codings.h"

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
// a text that does not end where it should, and keeps what it got.
bool consumeEntry(const IndexRecord& record, char* url, void* user) {
  std::vector<std::string>* entries = static_cast<std::vector<std::string>*>(user);
  entries->push_back(std::string(url) + '\n' + record.localFileName + '\n' + record.contentType);
  if (*url) url[0] = 'x';
  return true;
}

// The staged reading of the same input, which must hand on the same.
struct Staged {
  std::vector<std::string> made;
  std::deque<std::string> names;  // the file names stay where they are
  std::vector<std::string> kept;

  static bool make(const IndexRecord& record, char* url, void* user, const char** fileName) {
    Staged* staged = static_cast<Staged*>(user);
    staged->made.push_back(std::string(url) + '\n' + record.localFileName + '\n' + record.contentType);
    staged->names.push_back(record.localFileName);
    *fileName = staged->names.back().c_str();
    return true;
  }
  static bool keep(int32_t number, const char* listedName, void* user) {
    Staged* staged = static_cast<Staged*>(user);
    if (listedName) staged->kept.push_back(staged->made[static_cast<size_t>(number)]);
    return true;
  }
};

// The survey's pairs whose files are listed, as consumeEntry keeps them,
// but for those of big items; these are only counted.
struct Surveyed {
  std::vector<std::string> listed;
  int64_t stale = 0;
  int64_t bigItems = 0;

  static bool pair(const IndexRecord& record, char* url, PairPlace place, const char* listedName, bool bigItem,
                   void* user) {
    Surveyed* surveyed = static_cast<Surveyed*>(user);
    if (record.version < 3 || record.version > 5) abort();
    if (place == PairPlace::Stale) ++surveyed->stale;
    std::string entry = std::string(url) + '\n' + record.localFileName + '\n' + record.contentType;
    if (bigItem && (place != PairPlace::Live || entry.size() > record.length + strlen(url) + 2)) abort();
    if (bigItem) ++surveyed->bigItems;
    if (listedName && !bigItem) surveyed->listed.push_back(entry);
    return true;
  }
};

bool isSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  size_t at = 0;
  for (const std::string& item : whole) {
    if (at < part.size() && part[at] == item) ++at;
  }
  return at == part.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Folder folder;
  std::vector<uint8_t> record(data, data + size);
  IndexRecord parsed;
  if (parseIndexRecord(record.data(), static_cast<uint32_t>(record.size()), &parsed)) {
    if (strlen(parsed.localFileName) + strlen(parsed.contentType) > size) abort();
    // The encoding and charset behind the type, read as the export reads
    // them: texts that end inside the record.
    RecordCodings codings;
    if (readRecordCodings(parsed, &codings) && strlen(codings.encoding) + strlen(codings.charset) > size) abort();
  }

  FILE* index = fopen((folder.path + "/FAT.DB").c_str(), "wb");
  if (!index) abort();
  if (size) fwrite(data, 1, size, index);
  fclose(index);
  std::vector<std::string> entries;
  MessageCode code = readCacheIndex(folder.path.c_str(), consumeEntry, &entries);
  if (code != 0 && code != 0x100310) abort();
  Staged staged;
  MessageCode stagedCode =
      readCacheIndexStaged(folder.path.c_str(), StagedIndexConsumer{Staged::make, Staged::keep}, &staged);
  if (stagedCode != code || staged.kept != entries) abort();

  Surveyed surveyed;
  IndexFacts facts;
  MessageCode surveyCode = surveyCacheIndex(folder.path.c_str(), IndexNames::WindowsOnly,
                                            SurveyConsumer{nullptr, Surveyed::pair, nullptr}, &surveyed, &facts);
  if (surveyCode != code || !isSubsequence(surveyed.listed, entries) || facts.stalePairs != surveyed.stale) abort();
  if (surveyed.bigItems > facts.bigItems) abort();
  if (facts.missingFiles < 0 || facts.damagedRecords < 0 || facts.bigItems < 0 || facts.totalSize < 0) abort();
  return 0;
}
