#include "extract/file_helpers.h"

#include <new>
#include <stdio.h>
#include <string.h>

#include "extract/folder_names.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

namespace {

bool keepGoing() { return true; }

MessagePump defaultPump = keepGoing;
MessagePump currentPump = keepGoing;

}  // namespace

bool pumpMessages() { return currentPump(); }

void setMessagePump(MessagePump pump) { currentPump = pump ? pump : defaultPump; }

void setDefaultMessagePump(MessagePump pump) {
  bool current = currentPump == defaultPump;
  defaultPump = pump ? pump : keepGoing;
  if (current) currentPump = defaultPump;
}

MessageCode copyFile(const char* source, const char* target) {
  char* buffer = new (std::nothrow) char[1024];
  if (!buffer) return kOutOfMemory;
  bool failed = false;
  platform::File* in = platform::openForReading(source);
  platform::File* out = nullptr;
  if (!in) {
    failed = true;
  } else {
    out = platform::createForWriting(target);
    if (!out) failed = true;
  }
  while (in && out) {
    int32_t got = platform::readFile(in, buffer, 1024);
    if (got < 0) failed = true;
    if (got <= 0) break;
    if (platform::writeFile(out, buffer, got) != got) {
      failed = true;
      break;
    }
    pumpMessages();
  }
  if (out && !platform::closeFile(out)) failed = true;
  if (in) platform::closeFile(in);
  delete[] buffer;
  return failed ? kFilesNotCopied : kSuccess;
}

char* readWholeFile(const char* path, int32_t limit, int32_t* length) {
  platform::File* file = platform::openForReading(path);
  if (!file) return nullptr;
  char* text = nullptr;
  if (platform::seekFile(file, 0, platform::SeekFrom::End)) {
    int64_t size = platform::filePosition(file);
    if (size >= 0 && size < INT32_MAX && platform::seekFile(file, 0, platform::SeekFrom::Start)) {
      int32_t count = (limit >= 0 && limit < size) ? limit : static_cast<int32_t>(size);
      text = new (std::nothrow) char[static_cast<size_t>(count) + 1];
      if (text) {
        if (platform::readFile(file, text, count) == count) {
          text[count] = 0;
          if (length) *length = count;
        } else {
          delete[] text;
          text = nullptr;
        }
      }
    }
  }
  platform::closeFile(file);
  return text;
}

void releaseFileText(char* text) { delete[] text; }

bool isFolder(const char* path) {
  if (!path || !*path) return false;
  uint32_t attributes = platform::fileAttributes(path);
  return attributes != platform::kNoSuchFile && (attributes & platform::kAttributeDirectory);
}

bool isFile(const char* path) {
  if (!path || !*path) return false;
  uint32_t attributes = platform::fileAttributes(path);
  return attributes != platform::kNoSuchFile && !(attributes & platform::kAttributeDirectory);
}

ItemArray* listFolder(const char* pattern, uint32_t excludedAttributes) {
  FolderNames* names = FolderNames::list(pattern, excludedAttributes);
  if (!names) return nullptr;
  ItemArray* set = new (std::nothrow) ItemArray(nullptr, 10, 10, {true, true, false});
  bool filled = set && set->status() == 0 && names->sort() && set->reserve(names->count());
  // The names come sorted: each goes to the end of the set.
  for (int32_t i = 0; filled && i < names->count(); ++i) {
    NamedItem* item = new (std::nothrow) NamedItem(names->at(i));
    filled = item && item->status() == 0 && set->insertAt(i, item) == i;
    if (!filled) delete item;
  }
  delete names;
  if (!filled) {
    delete set;
    return nullptr;
  }
  return set;
}

namespace {
bool inSet(const ItemArray& set, const char* name) {
  int32_t index;
  return set.findKey(name, &index);
}
}  // namespace

void uniqueName(const char* name, const ItemArray& set, bool shortForm, char* out, int32_t capacity) {
  if (capacity <= 0) return;
  if (!name) name = "";
  const char* dot = strrchr(name, '.');
  const char* extension = dot ? dot : "";
  int32_t baseLength = static_cast<int32_t>(dot ? dot - name : static_cast<long>(strlen(name)));
  char candidate[600];
  for (unsigned counter = 1;; ++counter) {
    if (shortForm) {
      char tail[16];
      int32_t kept = baseLength < 6 ? baseLength : 6;
      int tailLength = snprintf(tail, sizeof tail, "~%u", counter);
      while (kept > 0 && kept + tailLength > 8) --kept;
      snprintf(candidate, sizeof candidate, "%.*s%s%.*s", static_cast<int>(kept), name, tail, 200, extension);
    } else {
      snprintf(candidate, sizeof candidate, "%.*s (%u)%.*s", static_cast<int>(baseLength > 300 ? 300 : baseLength),
               name, counter, 200, extension);
    }
    if (!inSet(set, candidate)) break;
  }
  copyBounded(out, candidate, capacity);
}
