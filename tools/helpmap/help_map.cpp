/*
 * Puts a map of context numbers and keywords into a help file and lists the topics such a map
 * leads to. parseHelpMap reads the map from text; applyHelpMap finds each topic's offset by its
 * hash in |CONTEXT and writes |CTXOMAP, |AWBTREE and |AWDATA. readMappedTopics lists what those
 * three hold, while resolveHelpMap works out a list of the same form from the map itself. It sorts
 * with the same functions as applyHelpMap, so its order is the one in which the data was written.
 */
#include "help_map.h"

#include <ctype.h>
#include <stdlib.h>
#include <strings.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <utility>

#include "winhelp_btree.h"

namespace {

// Takes 1 to 4294967295 in plain digits, without sign or blanks. At most ten digits keep strtoull
// from overflowing; 4294967296 has ten too and is refused by the range check.
bool parseNumber(const std::string& text, uint32_t* number) {
  if (text.empty() || text.size() > 10) return false;
  for (char c : text)
    if (!isdigit(static_cast<unsigned char>(c))) return false;
  unsigned long long value = strtoull(text.c_str(), nullptr, 10);
  if (value == 0 || value > 0xFFFFFFFFull) return false;
  *number = static_cast<uint32_t>(value);
  return true;
}

// Compares without regard to case; keywords equal but for case fall back to byte order, so that
// sorting gives one fixed order.
bool keywordBefore(const std::string& a, const std::string& b) {
  int order = strcasecmp(a.c_str(), b.c_str());
  return order != 0 ? order < 0 : a < b;
}

std::vector<KeywordLine> keywordsInTreeOrder(const HelpMap& map) {
  std::vector<KeywordLine> keywords = map.keywords;
  std::sort(keywords.begin(), keywords.end(),
            [](const KeywordLine& a, const KeywordLine& b) { return keywordBefore(a.keyword, b.keyword); });
  return keywords;
}

std::vector<ContextLine> contextsInNumberOrder(const HelpMap& map) {
  std::vector<ContextLine> contexts = map.contexts;
  std::sort(contexts.begin(), contexts.end(),
            [](const ContextLine& a, const ContextLine& b) { return a.number < b.number; });
  return contexts;
}

bool readTree(const WinHelpFile& file, const std::string& name, const std::string& structure, BTree* tree,
              std::string* error) {
  const InternalFile* internal = findInternalFile(file, name);
  if (!internal) return fail(error, "the help file has no " + name);
  if (!readBTree(internal->data, tree, error)) return fail(error, name + ": " + *error);
  // Callers pick the fields of an entry by index and read them as number or text, which fits only
  // the structure they asked for.
  if (tree->structure != structure) return fail(error, name + " is not a tree of the expected entries");
  return true;
}

// Topic offsets of the context strings, by hash.
bool readContexts(const WinHelpFile& file, std::map<uint32_t, uint32_t>* offsets, std::string* error) {
  BTree tree;
  if (!readTree(file, "|CONTEXT", "L4", &tree, error)) return false;
  for (const BTreeEntry& entry : tree.entries) (*offsets)[entry[0].number] = entry[1].number;
  return true;
}

// Topics are looked up by hash alone, so case does not matter, and two names with the same hash
// lead to the same offset.
bool topicOf(const std::map<uint32_t, uint32_t>& offsets, const std::string& topic, uint32_t* offset,
             std::string* error) {
  auto found = offsets.find(contextHash(topic));
  if (found == offsets.end()) return fail(error, "topic " + topic + " is not in the help file");
  *offset = found->second;
  return true;
}

// Topic titles by the offset where each topic begins; a place inside a topic
// has the title of the topic it lies in.
class TopicTitles {
 public:
  bool read(const WinHelpFile& file, std::string* error) {
    BTree tree;
    if (!readTree(file, "|TTLBTREE", "Lz", &tree, error)) return false;
    for (const BTreeEntry& entry : tree.entries) titles_[entry[0].number] = entry[1].text;
    return true;
  }
  std::string at(uint32_t offset) const {
    // Finds the first title that begins after offset; the one before it covers offset. With titles
    // at 0 and 100, offset 50 gives the first and 100 the second; an offset before all titles
    // gives an empty string.
    auto after = titles_.upper_bound(offset);
    return after == titles_.begin() ? std::string() : std::prev(after)->second;
  }

 private:
  std::map<uint32_t, std::string> titles_;
};

// The flags come from the file of this name if there is one, else from like, else they stay at
// their default. It must therefore run before the old file is replaced or erased.
InternalFile newInternalFile(const WinHelpFile& file, const std::string& name, const std::string& like, Bytes data) {
  InternalFile internal;
  internal.name = name;
  const InternalFile* model = findInternalFile(file, name);
  if (!model) model = findInternalFile(file, like);
  if (model) internal.flags = model->flags;
  internal.data = std::move(data);
  return internal;
}

}  // namespace

bool isContextString(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') return false;
  return true;
}

// Each character adds a digit to a number in base 43, kept modulo 2^32. Letters count without
// case: "a1" and "A1" both give 17 * 43 + 1 = 732. parseHelpMap checks names with isContextString,
// since a character without a value here would add 0.
uint32_t contextHash(const std::string& name) {
  uint32_t hash = 0;
  for (char c : name) {
    unsigned char letter = static_cast<unsigned char>(toupper(static_cast<unsigned char>(c)));
    uint32_t value = 0;
    if (letter >= 'A' && letter <= 'Z')
      value = 0x11 + (letter - 'A');
    else if (letter >= '1' && letter <= '9')
      value = letter - '0';
    else if (letter == '0')
      value = 0x0A;
    else if (letter == '.')
      value = 0x0C;
    else if (letter == '_')
      value = 0x0D;
    hash = hash * 43 + value;
  }
  return hash;
}

// Fields are split at blanks, so keywords and topics cannot hold any. On failure *map keeps the
// lines accepted so far.
bool parseHelpMap(const std::string& text, HelpMap* map, std::string* error) {
  *map = HelpMap();
  std::istringstream lines(text);
  std::string line;
  for (int lineNumber = 1; std::getline(lines, line); ++lineNumber) {
    std::string where = "line " + std::to_string(lineNumber) + ": ";
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string word; words >> word;) fields.push_back(word);
    if (fields.empty() || fields[0][0] == '#') continue;
    if (fields[0] == "context") {
      ContextLine context;
      if (fields.size() != 3 || !parseNumber(fields[1], &context.number))
        return fail(error, where + "expected: context NUMBER TOPIC");
      context.topic = fields[2];
      if (!isContextString(context.topic)) return fail(error, where + "a topic is letters, digits, '.' and '_'");
      for (const ContextLine& other : map->contexts)
        if (other.number == context.number) return fail(error, where + "context " + fields[1] + " is mapped twice");
      map->contexts.push_back(context);
    } else if (fields[0] == "alink") {
      if (fields.size() < 3) return fail(error, where + "expected: alink KEYWORD TOPIC [TOPIC...]");
      KeywordLine keyword;
      keyword.keyword = fields[1];
      keyword.topics.assign(fields.begin() + 2, fields.end());
      for (const std::string& topic : keyword.topics)
        if (!isContextString(topic)) return fail(error, where + "a topic is letters, digits, '.' and '_'");
      // Keywords that differ only in case count as the same; all topics of a keyword belong on one
      // alink line.
      for (const KeywordLine& other : map->keywords)
        if (strcasecmp(other.keyword.c_str(), keyword.keyword.c_str()) == 0)
          return fail(error, where + "keyword " + keyword.keyword + " is given twice");
      map->keywords.push_back(keyword);
    } else {
      return fail(error, where + "unknown line \"" + fields[0] + "\"");
    }
  }
  // applyHelpMap stores the count in 16 bits, which hold at most 65535.
  if (map->contexts.size() > 0xFFFF) return fail(error, "too many context numbers");
  return true;
}

// All the data is built before the file is changed, so an unknown topic or a tree that cannot be
// written leaves the file as it was.
bool applyHelpMap(const HelpMap& map, WinHelpFile* file, std::string* error) {
  std::map<uint32_t, uint32_t> offsets;
  if (!readContexts(*file, &offsets, error)) return false;

  Bytes contextMap;
  std::vector<ContextLine> contexts = contextsInNumberOrder(map);
  // |CTXOMAP is a 16-bit count, then 8 bytes for each context, its number and offset: 3 contexts
  // make 2 + 24 = 26 bytes.
  appendUint16(&contextMap, static_cast<uint16_t>(contexts.size()));
  for (const ContextLine& context : contexts) {
    uint32_t offset;
    if (!topicOf(offsets, context.topic, &offset, error)) return false;
    appendUint32(&contextMap, context.number);
    appendUint32(&contextMap, offset);
  }

  BTree keywordTree;
  keywordTree.structure = "F24";
  keywordTree.flags = kBTreeFlags;
  keywordTree.pageSize = kBTreePageSize;
  Bytes keywordData;
  for (const KeywordLine& keyword : keywordsInTreeOrder(map)) {
    BTreeEntry entry(3);
    entry[0].text = keyword.keyword;
    entry[1].number = static_cast<uint32_t>(keyword.topics.size());
    // The place in |AWDATA, in bytes, where this keyword's offsets begin, so it is taken before
    // they are appended. After a first keyword with 2 topics the second begins at 8.
    entry[2].number = static_cast<uint32_t>(keywordData.size());
    for (const std::string& topic : keyword.topics) {
      uint32_t offset;
      if (!topicOf(offsets, topic, &offset, error)) return false;
      appendUint32(&keywordData, offset);
    }
    keywordTree.entries.push_back(entry);
  }
  Bytes keywordTreeData;
  if (!writeBTree(keywordTree, &keywordTreeData, error)) return fail(error, "|AWBTREE: " + *error);

  putInternalFile(file, newInternalFile(*file, "|CTXOMAP", "|CTXOMAP", contextMap));
  auto erase = [file](const std::string& name) {
    file->files.erase(std::remove_if(file->files.begin(), file->files.end(),
                                     [&](const InternalFile& internal) { return internal.name == name; }),
                      file->files.end());
  };
  // Without keywords the old files go too, so those of an earlier map do not stay behind;
  // readMappedTopics takes a missing |AWBTREE as no keywords.
  if (map.keywords.empty()) {
    erase("|AWBTREE");
    erase("|AWDATA");
  } else {
    putInternalFile(file, newInternalFile(*file, "|AWBTREE", "|KWBTREE", keywordTreeData));
    putInternalFile(file, newInternalFile(*file, "|AWDATA", "|KWDATA", keywordData));
  }
  return true;
}

bool readMappedTopics(const WinHelpFile& file, MappedTopics* topics, std::string* error) {
  *topics = MappedTopics();
  TopicTitles titles;
  if (!titles.read(file, error)) return false;
  const InternalFile* contextMap = findInternalFile(file, "|CTXOMAP");
  if (!contextMap) return fail(error, "the help file has no |CTXOMAP");
  const Bytes& data = contextMap->data;
  // The size must match exactly, so that the loop below reads whole 8-byte items and stays inside
  // data.
  if (data.size() < 2 || data.size() != 2 + 8 * static_cast<size_t>(readUint16(data, 0)))
    return fail(error, "|CTXOMAP has another size than its count gives");
  for (size_t at = 2; at < data.size(); at += 8) {
    uint32_t offset = readUint32(data, at + 4);
    topics->contexts.push_back({std::to_string(readUint32(data, at)), offset, titles.at(offset)});
  }
  if (!findInternalFile(file, "|AWBTREE")) return true;
  BTree tree;
  if (!readTree(file, "|AWBTREE", "F24", &tree, error)) return false;
  const InternalFile* keywordData = findInternalFile(file, "|AWDATA");
  if (!keywordData) return fail(error, "the help file has |AWBTREE without |AWDATA");
  for (const BTreeEntry& entry : tree.entries) {
    size_t start = entry[2].number;
    size_t count = entry[1].number;
    // Dividing the bytes left, instead of multiplying count, cannot overflow, and the first test
    // keeps the subtraction from wrapping. Of 20 bytes, a start of 8 leaves room for 3 offsets.
    if (start > keywordData->data.size() || (keywordData->data.size() - start) / 4 < count)
      return fail(error, "keyword " + entry[0].text + " has topics outside |AWDATA");
    for (size_t i = 0; i < count; ++i) {
      uint32_t offset = readUint32(keywordData->data, start + 4 * i);
      topics->keywords.push_back({entry[0].text, offset, titles.at(offset)});
    }
  }
  return true;
}

// Needs only |CONTEXT and the titles from the file, so it works before a map has been applied. A
// keyword gives one item for each of its topics.
bool resolveHelpMap(const HelpMap& map, const WinHelpFile& file, MappedTopics* topics, std::string* error) {
  *topics = MappedTopics();
  std::map<uint32_t, uint32_t> offsets;
  TopicTitles titles;
  if (!readContexts(file, &offsets, error) || !titles.read(file, error)) return false;
  for (const ContextLine& context : contextsInNumberOrder(map)) {
    uint32_t offset;
    if (!topicOf(offsets, context.topic, &offset, error)) return false;
    topics->contexts.push_back({std::to_string(context.number), offset, titles.at(offset)});
  }
  for (const KeywordLine& keyword : keywordsInTreeOrder(map)) {
    for (const std::string& topic : keyword.topics) {
      uint32_t offset;
      if (!topicOf(offsets, topic, &offset, error)) return false;
      topics->keywords.push_back({keyword.keyword, offset, titles.at(offset)});
    }
  }
  return true;
}
