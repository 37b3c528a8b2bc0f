/*
 * Gives file work its common steps: copying and reading files, listing a folder as a sorted set of
 * names, and fitting or numbering a name so that it clashes with none of them. The usual path runs
 * from a folder's listing to a name set, which is then asked about one numbered candidate after
 * another until one is free. Nothing here adds the chosen name to the set or creates its file;
 * that stays with the caller. The only state kept between calls is the pair of message pumps,
 * which a copy calls after each block it has written.
 */
#include "extract/file_helpers.h"

#include <stdio.h>
#include <string.h>
#include <new>

#include "extract/folder_names.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

namespace {

bool keepGoing() { return true; }

// Neither pointer is ever null: each setter puts a working pump in place of null, so pumpMessages
// calls without a check.
MessagePump defaultPump = keepGoing;
MessagePump currentPump = keepGoing;

}  // namespace

bool pumpMessages() { return currentPump(); }

void setMessagePump(MessagePump pump) { currentPump = pump ? pump : defaultPump; }

void setDefaultMessagePump(MessagePump pump) {
  // The comparison must come before the default changes. A pump set on purpose stays in force,
  // while a current pump that is merely the default follows the new one.
  bool current = currentPump == defaultPump;
  defaultPump = pump ? pump : keepGoing;
  if (current) currentPump = defaultPump;
}

MessageCode copyFile(const char* source, const char* target, platform::File* (*create)(const char* path),
                     FileOpener open) {
  char* buffer = new (std::nothrow) char[1024];
  if (!buffer) return kOutOfMemory;
  bool failed = false;
  platform::File* in = open(source);
  platform::File* out = nullptr;
  if (!in) {
    failed = true;
  } else {
    out = create(target);
    if (!out) failed = true;
  }
  while (in && out) {
    int32_t got = platform::readFile(in, buffer, 1024);
    if (got < 0) failed = true;
    // Zero bytes is the normal end, so an empty source gives an empty target and success.
    if (got <= 0) break;
    if (platform::writeFile(out, buffer, got) != got) {
      failed = true;
      break;
    }
    pumpMessages();
  }
  // Closing the target can fail too, and then the copy counts as failed. After any failure a
  // partly written target stays on disk for the caller to deal with.
  if (out && !platform::closeFile(out)) failed = true;
  if (in) platform::closeFile(in);
  delete[] buffer;
  return failed ? kFilesNotCopied : kSuccess;
}

char* readWholeFile(const char* path, int32_t limit, int32_t* length, FileOpener open) {
  platform::File* file = open(path);
  if (!file) return nullptr;
  char* text = nullptr;
  if (platform::seekFile(file, 0, platform::SeekFrom::End)) {
    // The position at the end of the file is its size. A file of INT32_MAX bytes or more is
    // refused even under a small limit, which keeps the count and its extra NUL within range.
    int64_t size = platform::filePosition(file);
    if (size >= 0 && size < INT32_MAX && platform::seekFile(file, 0, platform::SeekFrom::Start)) {
      int32_t count = (limit >= 0 && limit < size) ? limit : static_cast<int32_t>(size);
      text = new (std::nothrow) char[static_cast<size_t>(count) + 1];
      if (text) {
        // A short read gives null rather than part of the text, and *length is then left as it
        // was.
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
  // Null, empty and missing paths are neither folder nor file: both tests answer false.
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
  // The names come sorted: each goes to the end of the set. Spelt as the
  // program's text (see textOfFileName), they may need sorting once more.
  bool respelt = false;
  for (int32_t i = 0; filled && i < names->count(); ++i) {
    char text[1024];
    const char* name = names->at(i);
    if (platform::textOfFileName(name, text, sizeof text) < static_cast<int32_t>(sizeof text) &&
        strcmp(text, name) != 0) {
      name = text;
      respelt = true;
    }
    NamedItem* item = new (std::nothrow) NamedItem(name);
    // The set owns the item only once insertAt has returned the index asked for; until then a
    // failure must delete it here.
    filled = item && item->status() == 0 && set->insertAt(i, item) == i;
    if (!filled) delete item;
  }
  if (filled && respelt) set->sortStable();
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

// The counter goes between the base and the extension; when the whole does
// not fit the capacity, the base gives way, then the extension's end, so
// that the counter is never cut off (a cut candidate could name a file
// that is already there).
void counterName(const char* name, unsigned counter, bool shortForm, char* out, int32_t capacity) {
  if (capacity <= 0) return;
  if (!name) name = "";
  // Only the last dot starts the extension: "archive.tar.gz" with counter 1 becomes "archive.tar
  // (1).gz".
  const char* dot = strrchr(name, '.');
  const char* extension = dot ? dot : "";
  int32_t baseLength = static_cast<int32_t>(dot ? dot - name : static_cast<long>(strlen(name)));
  int32_t extensionLength = static_cast<int32_t>(strlen(extension));
  char candidate[kUniqueNameRoom];
  if (capacity > kUniqueNameRoom) capacity = kUniqueNameRoom;
  char tail[16];
  int32_t kept = baseLength;
  int32_t tailLength;
  if (shortForm) {
    tailLength = snprintf(tail, sizeof tail, "~%u", counter);
    // The base gets at most 6 bytes, and base and counter together at most 8: "document" gives
    // "docume~1", but with counter 100 "docu~100".
    if (kept > 6) kept = 6;
    while (kept > 0 && kept + tailLength > 8) --kept;
  } else {
    tailLength = snprintf(tail, sizeof tail, " (%u)", counter);
  }
  // Room is what base and extension may share beside the counter and the NUL. With capacity 12,
  // "document.html" and counter 1, the tail takes 4 bytes and room is 7; the extension keeps its 5
  // and the base 2, giving "do (1).html".
  int32_t room = capacity - 1 - tailLength;
  int32_t keptExtension = extensionLength < room ? extensionLength : (room > 0 ? room : 0);
  if (kept > room - keptExtension) kept = room - keptExtension > 0 ? room - keptExtension : 0;
  int32_t length = 0;
  memcpy(candidate, name, static_cast<size_t>(kept));
  length += kept;
  memcpy(candidate + length, tail, static_cast<size_t>(tailLength));
  length += tailLength;
  memcpy(candidate + length, extension, static_cast<size_t>(keptExtension));
  length += keptExtension;
  // A cut extension must not leave a dot or a space at the end, which
  // Windows would drop.
  while (keptExtension < extensionLength && length > kept + tailLength &&
         (candidate[length - 1] == '.' || candidate[length - 1] == ' ')) {
    --length;
  }
  candidate[length] = 0;
  copyBounded(out, candidate, capacity);
}

void uniqueName(const char* name, const ItemArray& set, bool shortForm, char* out, int32_t capacity) {
  if (capacity <= 0) return;
  // Counting starts at 1 without trying the plain name. The loop ends only at a name the set
  // lacks, so it relies on each counter giving a different candidate.
  for (unsigned counter = 1;; ++counter) {
    counterName(name, counter, shortForm, out, capacity);
    if (!inSet(set, out)) break;
  }
}

void cutFileName(char* name, int32_t longest) {
  int32_t length = static_cast<int32_t>(strlen(name));
  if (longest < 1 || length <= longest) return;
  const char* dot = strrchr(name, '.');
  int32_t extensionLength = dot ? static_cast<int32_t>(length - (dot - name)) : 0;
  int32_t baseLength = length - extensionLength;
  // The base keeps a byte at least, so that the extension does not become
  // the whole name.
  int32_t keptExtension = extensionLength < longest ? extensionLength : longest - 1;
  int32_t keptBase = longest - keptExtension;
  // This matters for a name whose only dot comes first, such as ".htaccess": its base is empty and
  // has no byte to keep.
  if (keptBase > baseLength) keptBase = baseLength;
  // The two ranges may overlap, hence memmove. Cutting "document.html" to 10 bytes moves ".html"
  // from offset 8 to 5 and leaves "docum.html".
  memmove(name + keptBase, name + baseLength, static_cast<size_t>(keptExtension));
  length = keptBase + keptExtension;
  name[length] = 0;
  while (length > 1 && (name[length - 1] == '.' || name[length - 1] == ' ')) name[--length] = 0;
}
