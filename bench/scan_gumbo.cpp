// The peer of bench_scan: the same pages read the same way, each parsed by
// an HTML5 parser (Debian's libgumbo), whose tree is walked for the
// attributes of the scanner's link table (the table is the scanner's, so
// that both look for the same pairs; the reading of the markup is the
// parser's). Prints what bench_scan prints: the totals, or with --links
// every link, its value without the blanks at either end.
//   bench_scan_gumbo [--links] PAGE_LIST
#include <gumbo.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "page_list.h"
#include "extract/html_scanner.h"

namespace {

struct Walk {
  const std::string* page;
  bool printLinks;
  uint64_t links;
};

// The table's index of a whole name, or -1.
int32_t wholeName(const char* name, int32_t (*find)(const char*, int32_t*)) {
  int32_t length = 0;
  int32_t index = find(name, &length);
  return index >= 0 && name[length] == '\0' ? index : -1;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

void visit(const GumboNode* node, Walk* walk) {
  if (node->type != GUMBO_NODE_ELEMENT) return;
  const GumboElement& element = node->v.element;
  std::string name;
  if (element.tag == GUMBO_TAG_UNKNOWN) {
    GumboStringPiece original = element.original_tag;
    gumbo_tag_from_original_text(&original);
    name.assign(original.data, original.length);
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  } else {
    name = gumbo_normalized_tagname(element.tag);
  }
  int32_t tag = name.empty() ? -1 : wholeName(name.c_str(), findTag);
  for (unsigned i = 0; tag >= 0 && i < element.attributes.length; ++i) {
    const GumboAttribute* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
    int32_t index = wholeName(attribute->name, findAttribute);
    if (index < 0 || !linkRoles(tag, index)) continue;
    const char* value = attribute->value;
    size_t length = strlen(value);
    while (length && isBlank(*value)) ++value, --length;
    while (length && isBlank(value[length - 1])) --length;
    if (!length) continue;
    ++walk->links;
    if (walk->printLinks) {
      printf("%s\t%s\t%s\t%.*s\n", walk->page->c_str(), tagName(tag), attributeName(index), static_cast<int>(length),
             value);
    }
  }
  for (unsigned i = 0; i < element.children.length; ++i)
    visit(static_cast<const GumboNode*>(element.children.data[i]), walk);
}

}  // namespace

int main(int argc, char** argv) {
  bool printLinks = argc == 3 && strcmp(argv[1], "--links") == 0;
  if (argc != 2 && !printLinks) {
    fputs("usage: bench_scan_gumbo [--links] PAGE_LIST\n", stderr);
    return 2;
  }
  std::vector<std::string> pages = readPageList(argv[argc - 1]);
  if (pages.empty()) {
    fprintf(stderr, "bench_scan_gumbo: no pages in %s\n", argv[argc - 1]);
    return 2;
  }
  std::vector<char> buffer;
  uint64_t bytes = 0;
  Walk walk = {nullptr, printLinks, 0};
  for (const std::string& page : pages) {
    size_t length = readWholePage(page, &buffer);
    bytes += length;
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, buffer.data(), length);
    walk.page = &page;
    visit(output->root, &walk);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
  if (!printLinks) {
    printf("%zu pages, %llu bytes, %llu links\n", pages.size(), static_cast<unsigned long long>(bytes),
           static_cast<unsigned long long>(walk.links));
  }
  return 0;
}
