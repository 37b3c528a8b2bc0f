#pragma once
// The help map of a program: which topic each help context number and each
// ALink keyword opens. Topics are named by their context strings (the
// names the help compiler wrote into |CONTEXT). The map is a text file:
//   # comment
//   context NUMBER TOPIC
//   alink KEYWORD TOPIC [TOPIC...]
#include <stdint.h>

#include <string>
#include <vector>

#include "winhelp_file.h"

struct ContextLine {
  uint32_t number = 0;
  std::string topic;
};

struct KeywordLine {
  std::string keyword;
  std::vector<std::string> topics;
};

struct HelpMap {
  std::vector<ContextLine> contexts;
  std::vector<KeywordLine> keywords;
};

bool parseHelpMap(const std::string& text, HelpMap* map, std::string* error);

// WinHelp's hash of a context string, the key of |CONTEXT. Context strings
// are letters, digits, '.' and '_'; letter case does not count.
bool isContextString(const std::string& name);
uint32_t contextHash(const std::string& name);

// Writes |CTXOMAP (the numbers, as HELP_CONTEXT looks them up) and
// |AWBTREE with |AWDATA (the keywords, as the AL macro looks them up),
// replacing what the file had. Fails when a topic is not in the file.
bool applyHelpMap(const HelpMap& map, WinHelpFile* file, std::string* error);

// What a finished file maps, read back from it.
struct MappedTopic {
  std::string key;  // the number in decimal, or the keyword
  uint32_t topicOffset = 0;
  std::string title;
};
struct MappedTopics {
  std::vector<MappedTopic> contexts;  // in |CTXOMAP's order
  std::vector<MappedTopic> keywords;  // one per topic of each keyword
};
bool readMappedTopics(const WinHelpFile& file, MappedTopics* topics, std::string* error);

// The topics the map means, found by their names in |CONTEXT, in the same
// form as readMappedTopics gives them (contexts sorted by number).
bool resolveHelpMap(const HelpMap& map, const WinHelpFile& file, MappedTopics* topics, std::string* error);
