// Searches the input as a cached page: the first line is the search text
// (folded and lowered as the dialog makes it), the rest the page's bytes,
// NUL bytes and all. Checks that the page's references decode in place
// within the page, and that the words are found exactly where findNoCase
// finds them in the text up to its first NUL, by either way of looking;
// and that reading the page in small blocks answers as the whole page does.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "extract/html_scanner_text.h"
#include "search/content_search.h"
#include "search/search_words.h"
#include "search/word_matcher.h"
// The fuzzer is built apart from the tests; the reader is theirs.
#include "../tests/support/memory_reader.h"

namespace {

void check(bool condition) {
  if (!condition) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t line = input.find('\n');
  std::string typed = input.substr(0, line == std::string::npos ? 0 : line);
  typed.resize(strlen(typed.c_str()));
  std::string page = line == std::string::npos ? input : input.substr(line + 1);

  char folded[kSearchTextCapacity];
  std::string head = typed.substr(0, kSearchTextCapacity - 1);
  foldWhitespace(&head[0], head.c_str());
  lowerSearchText(head.c_str(), folded, sizeof folded);
  WordMatcher matcher(folded);

  // Decoding in place stays inside the page and keeps the NUL behind it;
  // where the page holds no NUL it is decodeEntities.
  std::string decoded = page + '\0';
  int32_t length = decodeEntitiesInPlace(&decoded[0], static_cast<int32_t>(page.size()));
  check(length >= 0 && static_cast<size_t>(length) <= page.size() && decoded[static_cast<size_t>(length)] == 0);
  if (strlen(page.c_str()) == page.size()) {
    std::string expected = page;
    decodeEntities(&expected[0], expected.c_str());
    check(strcmp(expected.c_str(), decoded.c_str()) == 0 && strlen(expected.c_str()) == static_cast<size_t>(length));
  }

  // Up to the first NUL the matcher agrees with findNoCase word by word.
  const char* text = decoded.c_str();
  int32_t textLength = static_cast<int32_t>(strlen(text));
  SearchWords words;
  splitSearchWords(folded, &words);
  check(words.count == matcher.wordCount());
  bool all = true;
  for (int32_t w = 0; w < words.count; ++w) {
    const char* found = matcher.find(w, text, textLength);
    check(found == findNoCase(text, words.words[w]));
    all = all && found;
  }
  check(matcher.containsAll(text, textLength) == all);
  // And over the whole page, NUL bytes and all, it never reads past it.
  bool whole = matcher.containsAll(decoded.data(), length);
  matcher.useByteScan(false);
  for (int32_t w = 0; w < words.count; ++w) check(matcher.find(w, text, textLength) == findNoCase(text, words.words[w]));
  check(matcher.containsAll(decoded.data(), length) == whole);

  // Block by block, with the references cut anywhere.
  for (int32_t block : {1, 3, 8, 64}) {
    ContentMatcher blocks(folded, block);
    MemoryText source{&page, 0};
    check(blocks.matches(readMemory, &source, true) == whole);
  }
  return 0;
}
