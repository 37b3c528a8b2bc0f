// Portable code, but only the Windows program opens help, so it is built
// with the shell, where the table written from the help map is at hand.
#include "app/help_pages_win32.h"

#include <stddef.h>

#include "format/string_helpers.h"

namespace {

struct ContextPage {
  uint32_t context;
  const char* page;
};

struct KeywordPage {
  const char* keyword;
  const char* page;
};

#define HELP_CONTEXT_PAGE(context, page) {context, page},
#define HELP_KEYWORD_PAGE(keyword, page)
constexpr ContextPage kContextPages[] = {
#include "help_page_table.inc"
    {0, nullptr}};
#undef HELP_CONTEXT_PAGE
#undef HELP_KEYWORD_PAGE

#define HELP_CONTEXT_PAGE(context, page)
#define HELP_KEYWORD_PAGE(keyword, page) {keyword, page},
constexpr KeywordPage kKeywordPages[] = {
#include "help_page_table.inc"
    {nullptr, nullptr}};
#undef HELP_CONTEXT_PAGE
#undef HELP_KEYWORD_PAGE

}  // namespace

const char* helpPageOfContext(uint32_t context) {
  for (const ContextPage* entry = kContextPages; entry->page; ++entry)
    if (entry->context == context) return entry->page;
  return nullptr;
}

const char* helpPageOfKeyword(const char* keyword) {
  if (!keyword) return nullptr;
  for (const KeywordPage* entry = kKeywordPages; entry->page; ++entry)
    if (compareNoCase(entry->keyword, keyword) == 0) return entry->page;
  return nullptr;
}

uint32_t helpContextOfControl(const uint32_t* pairs, uint32_t controlId) {
  if (!pairs) return 0;
  for (; pairs[0] || pairs[1]; pairs += 2)
    if (pairs[0] == controlId) return pairs[1];
  return 0;
}
