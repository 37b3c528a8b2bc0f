// zevo-helpmap: adds the help context numbers and the ALink keywords of a
// help map to a WinHelp file that its compiler wrote without them, and
// reads them back.
#include <stdio.h>
#include <string.h>

#include <string>

#include "help_map.h"
#include "winhelp_file.h"

namespace {

// Returns 2, so a caller can tell a wrong command line from a failed run, which ends with 1
// through failure(). The text goes to stderr and leaves stdout for the topic lists.
int usage() {
  fputs(
      "usage: zevo-helpmap apply MAP IN.hlp OUT.hlp   add MAP's context numbers and keywords\n"
      "       zevo-helpmap check MAP FILE.hlp         check that FILE maps them as MAP says\n"
      "       zevo-helpmap list FILE.hlp              print what FILE maps\n",
      stderr);
  return 2;
}

// The first argument is the path being worked on, so the user sees whether the map, the input or
// the output stopped the run.
int failure(const std::string& what, const std::string& error) {
  fprintf(stderr, "zevo-helpmap: %s: %s\n", what.c_str(), error.c_str());
  return 1;
}

// Copies the bytes into a string by length, not up to a NUL, so parseHelpMap receives the whole
// file.
bool loadMap(const char* path, HelpMap* map, std::string* error) {
  Bytes bytes;
  if (!readWholeBinaryFile(path, &bytes)) {
    *error = "cannot be read";
    return false;
  }
  return parseHelpMap(std::string(bytes.begin(), bytes.end()), map, error);
}

bool loadHelpFile(const char* path, WinHelpFile* file, std::string* error) {
  Bytes bytes;
  if (!readWholeBinaryFile(path, &bytes)) {
    *error = "cannot be read";
    return false;
  }
  return readWinHelpFile(bytes, file, error);
}

void printTopics(const MappedTopics& topics) {
  for (const MappedTopic& topic : topics.contexts) printf("context %s\t%s\n", topic.key.c_str(), topic.title.c_str());
  for (const MappedTopic& topic : topics.keywords) printf("alink %s\t%s\n", topic.key.c_str(), topic.title.c_str());
}

// Compares by position, so the same topics in another order count as different. Only key and
// offset decide; titles serve the message alone. The size test comes first because the loop
// indexes both lists with one counter.
bool sameTopics(const std::vector<MappedTopic>& found, const std::vector<MappedTopic>& meant, std::string* error) {
  if (found.size() != meant.size()) {
    *error = "maps " + std::to_string(found.size()) + " entries, the map " + std::to_string(meant.size());
    return false;
  }
  for (size_t i = 0; i < found.size(); ++i) {
    if (found[i].key != meant[i].key || found[i].topicOffset != meant[i].topicOffset) {
      *error = found[i].key + " opens \"" + found[i].title + "\", the map says " + meant[i].key + " opens \"" +
               meant[i].title + "\"";
      return false;
    }
  }
  return true;
}

// OUT is opened only after every earlier step has succeeded, so a bad map or an unknown topic
// leaves an existing OUT untouched. IN is read fully and closed before that, so both may name the
// same path.
int apply(const char* mapPath, const char* in, const char* out) {
  HelpMap map;
  WinHelpFile file;
  std::string error;
  if (!loadMap(mapPath, &map, &error)) return failure(mapPath, error);
  if (!loadHelpFile(in, &file, &error)) return failure(in, error);
  if (!applyHelpMap(map, &file, &error)) return failure(in, error);
  Bytes bytes;
  if (!writeWinHelpFile(file, &bytes, &error)) return failure(out, error);
  if (!writeWholeBinaryFile(out, bytes)) return failure(out, "cannot be written");
  return 0;
}

// Compares topic offsets read back through the lookup tables with offsets found by name. The
// topics are printed only when both lists agree, so a mismatch leaves stdout empty.
int check(const char* mapPath, const char* path) {
  HelpMap map;
  WinHelpFile file;
  MappedTopics found, meant;
  std::string error;
  if (!loadMap(mapPath, &map, &error)) return failure(mapPath, error);
  if (!loadHelpFile(path, &file, &error) || !readMappedTopics(file, &found, &error) ||
      !resolveHelpMap(map, file, &meant, &error))
    return failure(path, error);
  if (!sameTopics(found.contexts, meant.contexts, &error)) return failure(path, "context numbers: " + error);
  if (!sameTopics(found.keywords, meant.keywords, &error)) return failure(path, "keywords: " + error);
  printTopics(found);
  return 0;
}

int list(const char* path) {
  WinHelpFile file;
  MappedTopics topics;
  std::string error;
  if (!loadHelpFile(path, &file, &error) || !readMappedTopics(file, &topics, &error)) return failure(path, error);
  printTopics(topics);
  return 0;
}

}  // namespace

// argc counts the program name too, so apply with its three paths makes 5. A known command with
// the wrong number of paths falls through to usage().
int main(int argc, char** argv) {
  if (argc == 5 && strcmp(argv[1], "apply") == 0) return apply(argv[2], argv[3], argv[4]);
  if (argc == 4 && strcmp(argv[1], "check") == 0) return check(argv[2], argv[3]);
  if (argc == 3 && strcmp(argv[1], "list") == 0) return list(argv[2]);
  return usage();
}
