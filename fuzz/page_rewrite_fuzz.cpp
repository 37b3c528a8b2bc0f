// Saves a page whose cached bytes are the input, with every option set, from
// a small store whose other documents the page may link to, and checks what
// lands on disk: only files inside the target folder, each under a name that
// names an entry of that folder, and a copy of the page that grows by a
// bounded amount per link. An HTML5 parser (gumbo) reads the page and its
// copy: the copy has the page's elements with their attributes, apart from
// the link values and the tags and link attributes the rewriting drops, and
// no more javascript: URLs. The first byte chooses the SaveOptions.
#include <ctype.h>
#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gumbo.h>

#include <initializer_list>
#include <map>
#include <set>
#include <string>

#include "cache/cache_index.h"
#include "cache/document.h"
#include "cache/document_store.h"
#include "extract/extractor.h"
#include "extract/html_scanner.h"

namespace {

void check(bool condition) {
  if (!condition) abort();
}

// The bound of the engine: a value of at most 4096 bytes, resolved against a
// base of at most 10,000 and the page's URL, in the missing-page form, with
// each byte escaped into at most five ("&amp;").
constexpr size_t kGrowthPerLink = 5 * (10000 + 4096 + 256) + 1024;
constexpr const char* kPageUrl = "http://www.site.test/dir/page.html";

struct Fixture {
  std::string root;
  std::string cache;
  std::string target;
  std::string pageFile;
  DocumentStore* store;
};

void addEntry(Fixture* fixture, const char* url, const char* file, const char* type, const std::string& body) {
  IndexRecord record = {};
  record.localFileName = file;
  record.contentType = type;
  record.contentLength = static_cast<int32_t>(body.size());
  Document* document = createDocument(record, url, &fixture->store->typeList);
  check(document && document->status() == 0 && insertDocument(&fixture->store->cacheRoot, document) >= 0);
  FILE* out = fopen((fixture->cache + "/" + file).c_str(), "wb");
  check(out != nullptr);
  fwrite(body.data(), 1, body.size(), out);
  fclose(out);
}

void removeFixture();

Fixture& fixture() {
  static Fixture* made = [] {
    auto* f = new Fixture;
    // In memory where the system has such a folder: every run writes files.
    char pattern[] = "/dev/shm/page_rewrite_fuzz.XXXXXX";
    if (access("/dev/shm", W_OK) != 0) memcpy(pattern, "/tmp/page_rewrite_fuzz.XXXXXX", 30);
    check(mkdtemp(pattern) != nullptr);
    f->root = pattern;
    f->cache = f->root + "/cache";
    f->target = f->root + "/out";
    check(mkdir(f->cache.c_str(), 0755) == 0 && mkdir(f->target.c_str(), 0755) == 0);
    f->store = new DocumentStore((f->root + "/ZEVO.INI").c_str());
    check(f->store->status() == 0 && f->store->setCacheDirectory(f->cache.c_str()));
    addEntry(f, kPageUrl, "M0000001.HTM", "text/html", "");
    addEntry(f, "http://www.site.test/dir/pic.gif", "M0000002.GIF", "image/gif", "GIF89a;");
    addEntry(f, "http://www.site.test/dir/", "M0000003.HTM", "text/html", "<a href=../up/..\\..\\x.htm>");
    addEntry(f, "http://www.site.test/up/..%2F..%2Fescape.htm", "M0000004.HTM", "text/html", "<img src=/con>");
    addEntry(f, "http://www.other.test/far.htm?q=1", "M0000005.HTM", "text/html", "<base href=../../../>");
    addEntry(f, "http://www.other.test/aux.", "M0000006.TXT", "text/plain", "text");
    f->pageFile = f->cache + "/M0000001.HTM";
    atexit(removeFixture);
    return f;
  }();
  return *made;
}

std::set<std::string> entriesOf(const std::string& folder);

void removeFixture() {
  Fixture& f = fixture();
  for (const std::string& folder : {f.target, f.cache}) {
    for (const std::string& name : entriesOf(folder)) unlink((folder + "/" + name).c_str());
    rmdir(folder.c_str());
  }
  unlink((f.root + "/ZEVO.INI").c_str());
  rmdir(f.root.c_str());
}

std::set<std::string> entriesOf(const std::string& folder) {
  std::set<std::string> names;
  DIR* dir = opendir(folder.c_str());
  check(dir != nullptr);
  while (dirent* entry = readdir(dir)) {
    if (strcmp(entry->d_name, ".") && strcmp(entry->d_name, "..")) names.insert(entry->d_name);
  }
  closedir(dir);
  return names;
}

// The links the rewriting sees: it reads a NUL as one more byte of text.
size_t linkCount(std::string page) {
  for (char& c : page) {
    if (c == 0) c = '\x01';
  }
  size_t links = 0;
  ScanState state;
  initScanState(&state, page.c_str());
  while (nextSegment(&state)) {
    while (nextAttribute(&state)) ++links;
  }
  return links;
}

// What a page is made of as an HTML5 parser reads it: each element as its
// name, the attributes that carry no link with their values and, for
// scripts and styles, their text; each link attribute as its tag and name;
// the javascript: URLs outside a base.
struct Inventory {
  std::map<std::string, int> elements;
  std::map<std::string, int> links;
  std::map<std::string, int> scriptUrls;
};

bool isLinkAttribute(const char* name) {
  for (const char* link : {"action", "background", "code", "codebase", "href", "lowsrc", "src", "usemap", "vrml"}) {
    if (strcmp(name, link) == 0) return true;
  }
  return false;
}

std::string lowered(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return text;
}

// An unknown element's name is read from its tag as written; an element
// the parser made without one of its own gets none.
std::string tagNameOf(const GumboElement& element) {
  if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
  std::string tag(element.original_tag.data ? element.original_tag.data : "", element.original_tag.length);
  // The parser counts markup it ignored just before ("</>") to the tag.
  size_t start = 0;
  while (start + 1 < tag.size() && !(tag[start] == '<' && isalpha(static_cast<unsigned char>(tag[start + 1])))) {
    ++start;
  }
  start = start + 1 < tag.size() ? start + 1 : 0;
  size_t end = tag.find_first_of(" \t\n\f\r/>", start);
  return lowered(tag.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

std::string textOf(const GumboNode* node) {
  if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
    return node->v.text.text;
  }
  if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) return "";
  std::string text;
  const GumboVector& children = node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) text += textOf(static_cast<const GumboNode*>(children.data[i]));
  return text;
}

bool isScriptUrl(const char* value) {
  while (*value && static_cast<unsigned char>(*value) <= 32) ++value;
  return strncasecmp(value, "javascript:", 11) == 0;
}

void takeStock(const GumboNode* node, Inventory* inventory) {
  if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE && node->type != GUMBO_NODE_DOCUMENT) {
    return;
  }
  const GumboVector* children = &node->v.document.children;
  if (node->type != GUMBO_NODE_DOCUMENT) {
    const GumboElement& element = node->v.element;
    std::string name = tagNameOf(element);
    std::set<std::string> plain;
    for (unsigned i = 0; i < element.attributes.length; ++i) {
      const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
      if (isLinkAttribute(attribute->name)) {
        ++inventory->links[name + " " + attribute->name];
        if (name != "base" && isScriptUrl(attribute->value)) ++inventory->scriptUrls[attribute->value];
      } else {
        plain.insert(std::string(attribute->name) + "=" + attribute->value);
      }
    }
    std::string key = "<" + name;
    for (const std::string& attribute : plain) key += " " + attribute;
    key += ">";
    if (name == "script" || name == "style") key += textOf(node);
    ++inventory->elements[key];
    children = &element.children;
  }
  for (unsigned i = 0; i < children->length; ++i)
    takeStock(static_cast<const GumboNode*>(children->data[i]), inventory);
}

// The page's bytes of the code page read as Latin-1, in UTF-8 for the parser.
Inventory inventoryOf(const std::string& page) {
  std::string text;
  for (char c : page) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      text += c;
    } else {
      text += static_cast<char>(0xC0 | (byte >> 6));
      text += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, text.data(), text.size());
  check(output != nullptr);
  Inventory inventory;
  takeStock(output->document, &inventory);
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  return inventory;
}

// The name of the element or link attribute a piece stands for.
std::string tagOf(const std::string& key) {
  size_t start = key[0] == '<' ? 1 : 0;
  size_t end = key.find_first_of(" >", start);
  return key.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool isOneOf(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* one : names) {
    if (name == one) return true;
  }
  return false;
}

// The parser makes copies of these elements where they are misnested, as
// many as the tree asks for: a dropped tag can change how many.
bool isFormattingElement(const std::string& name) {
  return isOneOf(name,
                 {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"});
}

// The tags a copy leaves out: a base always, the sound tags without a target.
bool isDroppedTag(const std::string& name) { return isOneOf(name, {"base", "embed", "bgsound", "sound"}); }

struct Comparison {
  // Only whether an element is there at all, not how often.
  bool asSets = false;
  // An embed tag dropped in front of a frameset lets the browser take the
  // frameset it ignored in the cached page (and ends SVG or MathML content
  // no more): its frames are no element of the cached page.
  bool framesTaken = false;
};

// Each piece of `part` at most as often as in `whole`.
bool within(const std::map<std::string, int>& part, const std::map<std::string, int>& whole, const Comparison& how,
            bool skipDropped) {
  for (const auto& piece : part) {
    std::string tag = tagOf(piece.first);
    if (skipDropped && isDroppedTag(tag)) continue;
    if (how.framesTaken && isOneOf(tag, {"frameset", "frame", "noframes", "body"})) continue;
    auto found = whole.find(piece.first);
    int have = found == whole.end() ? 0 : found->second;
    int want = piece.second;
    if (how.asSets || isFormattingElement(tag)) want = want > 0 ? 1 : 0;
    if (have < want) {
      fprintf(stderr, "element or attribute %s: %d against %d\n", piece.first.c_str(), piece.second, have);
      return false;
    }
  }
  return true;
}

int droppedTags(const Inventory& inventory) {
  int count = 0;
  for (const auto& piece : inventory.elements) count += isDroppedTag(tagOf(piece.first)) ? piece.second : 0;
  return count;
}

// gumbo 0.10 reads a numeric reference past 2^31 inside a quoted value as
// running on past the closing quote (browsers and parse5 do not): such a
// page is not compared.
bool misreadByGumbo(const std::string& page) {
  for (size_t at = page.find("&#"); at != std::string::npos; at = page.find("&#", at + 2)) {
    size_t p = at + 2;
    bool hex = p < page.size() && (page[p] == 'x' || page[p] == 'X');
    if (hex) ++p;
    while (p < page.size() && page[p] == '0') ++p;
    size_t digits = 0;
    while (p + digits < page.size() && (hex ? isxdigit(static_cast<unsigned char>(page[p + digits]))
                                            : isdigit(static_cast<unsigned char>(page[p + digits])))) {
      ++digits;
    }
    if (digits >= (hex ? 8u : 10u)) return true;
  }
  return false;
}

void checkSameMarkup(const std::string& page, const std::string& copy) {
  if (misreadByGumbo(page)) return;
  Inventory cached = inventoryOf(page);
  Inventory saved = inventoryOf(copy);
  // ZEVO_FUZZ_SHOW=FILE keeps the copy of a failing input for a look.
  if (getenv("ZEVO_FUZZ_SHOW")) {
    FILE* shown = fopen(getenv("ZEVO_FUZZ_SHOW"), "wb");
    fwrite(copy.data(), 1, copy.size(), shown);
    fclose(shown);
  }
  // A dropped tag changes the tree the rest of the page builds.
  Comparison how;
  how.asSets = droppedTags(saved) < droppedTags(cached);
  how.framesTaken = how.asSets && lowered(page).find("<frameset") != std::string::npos;
  check(within(saved.elements, cached.elements, how, false));
  check(within(saved.links, cached.links, how, false));
  check(within(cached.elements, saved.elements, how, true));
  check(within(saved.scriptUrls, cached.scriptUrls, how, false));
}

std::string readFile(const std::string& path) {
  std::string bytes;
  FILE* in = fopen(path.c_str(), "rb");
  check(in != nullptr);
  char block[65536];
  for (size_t got; (got = fread(block, 1, sizeof block, in)) > 0;) bytes.append(block, got);
  fclose(in);
  return bytes;
}

class RecordingHost : public ExtractionHost {
 public:
  void fileSaved(const char*, const char* name) override { names.insert(name); }
  std::set<std::string> names;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fixture& f = fixture();
  uint32_t options = size ? data[0] & save_options::kAll : save_options::kDefault;
  std::string page(reinterpret_cast<const char*>(data), size);
  FILE* out = fopen(f.pageFile.c_str(), "wb");
  check(out != nullptr);
  fwrite(page.data(), 1, page.size(), out);
  fclose(out);

  RecordingHost host;
  MessageCode code = kSuccess;
  Extractor* extractor = createExtractor(*f.store, f.target.c_str(), options, &host, &code);
  check(extractor != nullptr);
  Document* document = findDocument(f.store->cacheRoot, kPageUrl);
  check(addDocument(extractor, document) == 0);
  check(runExtraction(extractor) == kSuccess);
  // The items are in URL order: the page's own is found by its document.
  std::string pageName;
  for (int32_t i = 0; i < extractorItemCount(*extractor); ++i) {
    if (extractorItem(*extractor, i)->document() == document) pageName = extractorItem(*extractor, i)->localName();
  }
  check(!pageName.empty());
  destroyExtractor(extractor);

  check(entriesOf(f.root) == (std::set<std::string>{"cache", "out"}));
  std::set<std::string> written = entriesOf(f.target);
  check(written == host.names);
  for (const std::string& name : written) {
    check(!name.empty() && name.find_first_of("/\\:") == std::string::npos && name.back() != '.');
    struct stat info;
    check(stat((f.target + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode));
  }
  struct stat saved;
  check(stat((f.target + "/" + pageName).c_str(), &saved) == 0);
  check(static_cast<size_t>(saved.st_size) <= page.size() + linkCount(page) * kGrowthPerLink);
  checkSameMarkup(page, readFile(f.target + "/" + pageName));
  for (const std::string& name : written) unlink((f.target + "/" + name).c_str());
  return 0;
}
