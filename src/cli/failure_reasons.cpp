/*
 * Works out, once something has failed, why a folder could not be used, and prints the program's
 * message with the path and that reason on stderr. The folder itself is tested first, and only one
 * that lists is searched for its index files. The disk is looked at afresh, so the reason
 * describes the folder as it is now, not at the moment of the failure.
 */
#include "cli/failure_reasons.h"

#include <dirent.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "cli/output_fields.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

namespace {

const char* const kIndexNames[] = {"FAT.DB", "index.db"};

// The folder's own trouble: not there, no folder, not listable. False when
// it is a folder that lists.
bool folderProblem(const char* folder, char* reason, size_t capacity) {
  struct stat info;
  if (!folder[0]) {
    snprintf(reason, capacity, "%s", strerror(ENOENT));
    return true;
  }
  if (stat(folder, &info) != 0) {
    snprintf(reason, capacity, "%s", strerror(errno));
    return true;
  }
  if (!S_ISDIR(info.st_mode)) {
    snprintf(reason, capacity, "%s", strerror(ENOTDIR));
    return true;
  }
  // A folder can pass stat and still refuse to be read, which only opening it shows.
  DIR* listing = opendir(folder);
  if (!listing) {
    snprintf(reason, capacity, "it cannot be listed: %s", strerror(errno));
    return true;
  }
  closedir(listing);
  return false;
}

}  // namespace

void cacheDirectoryProblem(const char* directory, char* reason, size_t capacity) {
  if (!capacity) return;
  reason[0] = 0;
  if (folderProblem(directory, reason, capacity)) return;
  // The first name that exists decides: with a FAT.DB present, index.db is not looked at.
  for (const char* name : kIndexNames) {
    char path[1024];
    snprintf(path, sizeof path, "%s/%s", directory, name);
    uint32_t attributes = platform::fileAttributes(path);
    if (attributes == platform::kNoSuchFile) continue;
    if (attributes & (platform::kAttributeDirectory | platform::kAttributeDevice)) {
      snprintf(reason, capacity, "its %s is not a regular file", name);
      return;
    }
    platform::File* index = platform::openForReading(path);
    if (!index) {
      snprintf(reason, capacity, "its %s cannot be read: %s", name, strerror(errno));
      return;
    }
    platform::closeFile(index);
    // The content is not checked here: this reason is what remains once the index opens, so it
    // holds only if reading the cache has already failed.
    snprintf(reason, capacity, "its %s is no cache index of the browser", name);
    return;
  }
  snprintf(reason, capacity, "it holds neither FAT.DB nor index.db");
}

void targetFolderProblem(const char* folder, char* reason, size_t capacity) {
  if (!capacity) return;
  reason[0] = 0;
  // For a folder that lists, the reason stays empty, and printErrorAbout then leaves out the
  // colon.
  folderProblem(folder, reason, capacity);
}

int printErrorAbout(MessageCode code, const char* path, const char* reason) {
  char text[512];
  platform::loadString(code == kOutOfMemory ? 769 : messageStringId(code), text, sizeof text);
  // The first paragraph: the rest is the window's advice.
  char* paragraphEnd = strstr(text, "\n\n");
  if (paragraphEnd) *paragraphEnd = 0;
  fputs("zevo-cache: ", stderr);
  writeProgramText(stderr, text);
  fputs(" (", stderr);
  fputs(path, stderr);
  if (reason && reason[0]) fprintf(stderr, ": %s", reason);
  fputs(")\n", stderr);
  return 1;
}

int printCacheError(MessageCode code, const char* directory) {
  if (code != kNoValidCacheDirectory) return printError(code);
  char reason[300];
  cacheDirectoryProblem(directory, reason, sizeof reason);
  return printErrorAbout(code, directory, reason);
}
