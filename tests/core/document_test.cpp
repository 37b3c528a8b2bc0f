/*
 * Checks a single Document from creation to preparation: what its URL and index record give it,
 * how it is compared and shown in columns, how its path is built, and how its title and icon are
 * found. Creation already settles the flags, the type number and a title taken from the URL.
 * prepareDocument then reads the cached file and may replace that title and set an icon. A
 * StoreInScratch supplies the type list and the cache directory, and replaced shell functions make
 * the icons predictable.
 */
#include "cache/document.h"

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <atomic>
#include <memory>
#include <string>

#include "cache/cache_index.h"
#include "cache/document_store.h"
#include "cache/type_table.h"
#include "test_paths.h"

namespace {

// The modified and expiry times are fixed at 11 and 33, so mixing them up with each other or with
// the access time would show in the tests.
IndexRecord recordOf(const char* file, const char* type, uint32_t accessed = 0, int32_t size = 0) {
  IndexRecord record = {};
  record.localFileName = file;
  record.contentType = type;
  record.lastModified = 11;
  record.lastAccessed = accessed;
  record.expires = 33;
  record.contentLength = size;
  return record;
}

std::string iniIn(const std::string& folder) { return joinPath(folder, "ZEVO.INI"); }

struct StoreInScratch {
  StoreInScratch() : folder(makeScratchFolder()), store(iniIn(folder).c_str()) {}
  // Types are numbered in the store's shared list, so the order of calls matters for the numbers
  // that documents get. The result may have a status other than 0, which the caller has to check.
  std::unique_ptr<Document> make(const char* url, const char* file = "M1.HTM", const char* type = "text/html",
                                 uint32_t accessed = 0, int32_t size = 0) {
    return std::unique_ptr<Document>(createDocument(recordOf(file, type, accessed, size), url, &store.typeList));
  }
  // Must stay declared before the store: members are initialised in this order, and the store's
  // INI path is built from the folder.
  std::string folder;
  DocumentStore store;
};

std::string titleOf(const Document& document) {
  char title[260];
  document.copyTitle(title, sizeof title);
  return title;
}

}  // namespace

// The title is the file part without its query, so page.htm?q=1 gives page.htm, and "(Unknown)"
// stands in where there is no file part. Only http and https count as web, in any letter case. A
// URL without a scheme or host still yields a document, but one with an error status.
TEST(Document, TitleFlagsAndStatusComeFromTheUrl) {
  StoreInScratch s;
  struct Case {
    const char* url;
    int32_t status;
    const char* title;
    bool notWeb;
  };
  const Case cases[] = {
      {"http://h.com/a/b/page.htm?q=1", 0, "page.htm", false},
      {"http://h.com/dir/", 0, "(Unknown)", false},
      {"http://h.com", 0, "(Unknown)", false},
      {"HTTPS://h.com/x.gif", 0, "x.gif", false},
      {"ftp://ftp.h.com/pub/f.txt", 0, "f.txt", true},
      {"file://host/c/x.htm", 0, "x.htm", true},
      {"gopher://h.com/1/menu", 0, "(Unknown)", true},
      {"www.h.com/noscheme.html", Document::kNoSchemeOrHost, nullptr, false},
      {"http:/nohost.html", Document::kNoSchemeOrHost, nullptr, false},
      {"", Document::kNoSchemeOrHost, nullptr, false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Document> document = s.make(c.url);
    ASSERT_EQ(document->status(), c.status) << c.url;
    // Rows with an error have a null title, which must not reach the string comparison below.
    if (c.status != 0) continue;
    EXPECT_EQ(titleOf(*document), c.title) << c.url;
    EXPECT_EQ(document->hasFlags(item_flags::kNotWeb), c.notWeb) << c.url;
    EXPECT_TRUE(document->hasFlags(item_flags::kHideable | item_flags::kTitlePending)) << c.url;
    EXPECT_STREQ(document->name(), c.url);
  }
}

// The rows build on each other: image/png takes 6, application/zip 7, IMAGE/PNG finds 6 again, and
// the empty type gets 8 as a type of its own. With numbers 0 to 8 in use, the list ends at 9.
TEST(Document, TypesAreNumberedInOrderOfFirstAppearance) {
  StoreInScratch s;
  struct Case {
    const char* type;
    int32_t number;
    bool notText;
  };
  const Case cases[] = {
      {"TEXT/HTML", 0, false},      {"text/plain", 1, false}, {"image/gif", 2, true}, {"image/png", 6, true},
      {"application/zip", 7, true}, {"IMAGE/PNG", 6, true},   {"", 8, true},          {"image/xbm", 5, true},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Document> document = s.make("http://h.com/x", "M1", c.type, 5, 77);
    ASSERT_EQ(document->status(), 0);
    EXPECT_EQ(document->typeNumber(), c.number) << c.type;
    EXPECT_STREQ(document->typeName(), s.store.typeList.at(c.number)->name());
    EXPECT_EQ(document->hasFlags(item_flags::kNotText), c.notText) << c.type;
    EXPECT_EQ(document->lastModified(), 11u);
    EXPECT_EQ(document->lastAccessed(), 5u);
    EXPECT_EQ(document->expires(), 33u);
    EXPECT_EQ(document->size(), 77);
  }
  EXPECT_EQ(s.store.typeList.count(), 9);
}

// A name from the index is joined to the cache directory only if it stays below it. Leading
// slashes, drive letters and any ".." component are refused, with either kind of slash, while
// "..x.htm" passes because the dots are just part of a name. A refusal also empties the path, so
// no earlier result is left in the buffer.
TEST(Document, DocumentPathRefusesNamesOutsideTheCacheAndPathsThatDoNotFit) {
  StoreInScratch s;
  ASSERT_TRUE(s.store.setCacheDirectory("C:\\cache"));
  struct Case {
    const char* file;
    const char* path;  // null: refused
  };
  const std::string longName(260, 'x');
  const Case cases[] = {
      {"M0ABCD12.HTM", "C:\\cache\\M0ABCD12.HTM"},
      {"sub\\M1.HTM", "C:\\cache\\sub\\M1.HTM"},
      {"..x.htm", "C:\\cache\\..x.htm"},
      {"\\windows\\win.ini", nullptr},
      {"/etc/passwd", nullptr},
      {"D:evil.htm", nullptr},
      {"C:\\evil.htm", nullptr},
      {"..\\evil.htm", nullptr},
      {"sub/../../evil.htm", nullptr},
      {"sub\\..", nullptr},
      {"", nullptr},
      {longName.c_str(), nullptr},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Document> document = s.make("http://h.com/x.htm", c.file);
    char path[kDocumentPathCapacity];
    bool made = documentPath(s.store, *document, path);
    EXPECT_EQ(made, c.path != nullptr) << c.file;
    EXPECT_STREQ(path, c.path ? c.path : "") << c.file;
  }
  // A directory that ends with its backslash gets no second one.
  ASSERT_TRUE(s.store.setCacheDirectory("C:\\cache\\"));
  std::unique_ptr<Document> document = s.make("http://h.com/x.htm", "M1.HTM");
  char path[kDocumentPathCapacity];
  ASSERT_TRUE(documentPath(s.store, *document, path));
  EXPECT_STREQ(path, "C:\\cache\\M1.HTM");
  // The longest name that still fits, and one byte more.
  std::string fits(kDocumentPathCapacity - 1 - strlen("C:\\cache\\"), 'f');
  EXPECT_TRUE(documentPath(s.store, *s.make("http://h.com/x", fits.c_str()), path));
  EXPECT_EQ(strlen(path), static_cast<size_t>(kDocumentPathCapacity - 1));
  EXPECT_FALSE(documentPath(s.store, *s.make("http://h.com/x", (fits + "f").c_str()), path));
}

// The two documents differ in every field, and the letter case is chosen to matter: by bytes 'B'
// (66) sorts before 'a' (97), yet a.htm must come first. Key 2 compares type names, not numbers:
// text/plain is number 1 and image/gif number 2, but "text" sorts after "image".
TEST(Document, CompareDocumentsByEveryKeyBothWays) {
  StoreInScratch s;
  std::unique_ptr<Document> a = s.make("http://h.com/a.htm", "B.HTM", "text/plain", 200, 10);
  std::unique_ptr<Document> b = s.make("http://h.com/B.gif", "a.htm", "image/gif", 100, 20);
  struct Case {
    int32_t key;
    int sign;  // of compare(a, b)
  };
  // A negative key reverses the order of its column. Keys outside 1 to 6 make all documents equal,
  // down to INT32_MIN, which has no positive counterpart in 32 bits.
  const Case cases[] = {{1, -1}, {2, 1},   {3, -1}, {4, 1},   {5, -1},        {6, 1},
                        {-1, 1}, {-2, -1}, {-3, 1}, {-4, -1}, {-5, 1},        {-6, -1},
                        {0, 0},  {7, 0},   {-7, 0}, {100, 0}, {INT32_MIN, 0}, {INT32_MAX, 0}};
  for (const Case& c : cases) {
    int result = compareDocuments(*a, *b, c.key);
    // Reduces the result to -1, 0 or 1, because only its sign matters. Swapping the documents must
    // give the opposite sign, as sorting needs a consistent order.
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.key;
    int reverse = compareDocuments(*b, *a, c.key);
    EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign) << c.key;
  }
  // Equal names without regard to case.
  std::unique_ptr<Document> upper = s.make("HTTP://H.COM/A.HTM");
  EXPECT_EQ(compareDocuments(*a, *upper, 3), 0);
}

TEST(Document, ColumnTextsAreCutToTheCapacity) {
  StoreInScratch s;
  std::unique_ptr<Document> document = s.make("http://h.com/page.htm", "M1.HTM", "text/html", 0, 1536);
  struct Case {
    int32_t column;
    const char* text;
  };
  const Case cases[] = {{kColumnTitle, "page.htm"},
                        {kColumnType, "text/html"},
                        {kColumnUrl, "http://h.com/page.htm"},
                        {kColumnFile, "M1.HTM"},
                        {kColumnSize, "2 KB"},
                        {kColumnLastAccess, "(Unknown)"},
                        {6, ""},
                        {-1, ""}};
  for (const Case& c : cases) {
    // Filled beforehand, so a column outside the range passes only if the call really writes an
    // empty text.
    char buffer[64] = "garbage";
    documentColumnText(*document, c.column, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, c.text) << c.column;
  }
  // Five bytes hold four characters and the terminating null, hence "http".
  char small[5];
  documentColumnText(*document, kColumnUrl, small, sizeof small);
  EXPECT_STREQ(small, "http");
}

namespace {

int32_t iconCalls = 0;
// Each icon number tells its origin: 100 plus the extension's length plus its index. Four
// characters at index 0 give 104, at index 2 they give 106, and neither can be mistaken for the 77
// of the file icon.
bool fakeExtensionIcons(const char* const* extensions, int32_t count, int32_t* icons) {
  for (int32_t i = 0; i < count; ++i) icons[i] = 100 + static_cast<int32_t>(strlen(extensions[i])) + i;
  return true;
}
int32_t fakeFileIcon(const char*) {
  ++iconCalls;
  return 77;
}
// Stands for a shell that cannot supply the icons, which a store must report in its status.
bool failingExtensionIcons(const char* const*, int32_t, int32_t*) { return false; }

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
namespace {

// The largest block allocated while watched, seen through the address
// sanitizer's allocation hooks.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
// Both values are atomic because the hook runs on whichever thread allocates.
std::atomic<bool> watchingAllocations{false};
std::atomic<size_t> largestAllocation{0};

void noteAllocation(const volatile void*, size_t size) {
  if (!watchingAllocations.load(std::memory_order_relaxed)) return;
  size_t seen = largestAllocation.load();
  // A failed exchange loads the current maximum into seen, and the loop tries again only while
  // size is still larger. With size 500 and seen 300, another thread storing 400 causes one more
  // try, while 600 ends the loop, so the maximum never falls.
  while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
  }
}
// Does nothing, since only the sizes of new blocks matter, but the hooks are installed as a pair.
void noteRelease(const volatile void*) {}

}  // namespace
#endif

// A page without a title is searched to its end, with the same result as a
// search of its whole text, without holding the whole text.
TEST(Document, PreparationLooksForTheTitleInBoundedMemory) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the allocations are watched through the address sanitizer";
#else
  // Static, so a repeated run of the test within one process does not install the hooks again.
  static const bool hooked = __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteRelease) != 0;
  ASSERT_TRUE(hooked);
  StoreInScratch s;
  ASSERT_TRUE(s.store.setCacheDirectory(s.folder.c_str()));
  // 8 MiB of text, eight times the 1 MiB allowed for a single block below. Reading a file whole
  // would exceed the limit, and in the second file the title starts only after all of it.
  const std::string body(8 << 20, 'x');
  ASSERT_TRUE(writeTestFile(joinPath(s.folder, "NONE.HTM"), "<html>" + body));
  ASSERT_TRUE(writeTestFile(joinPath(s.folder, "LAST.HTM"), body + "<title>At the end</title>"));
  struct Case {
    const char* url;
    const char* file;
    const char* title;
  } cases[] = {{"http://h.com/none.htm", "NONE.HTM", "none.htm"}, {"http://h.com/last.htm", "LAST.HTM", "At the end"}};
  for (const Case& c : cases) {
    std::unique_ptr<Document> document = s.make(c.url, c.file);
    // The maximum is reset before watching starts, and watching ends before the checks, so that
    // blocks allocated by the test itself do not count.
    largestAllocation = 0;
    watchingAllocations = true;
    prepareDocument(s.store, document.get());
    watchingAllocations = false;
    EXPECT_EQ(titleOf(*document), c.title);
    EXPECT_LT(largestAllocation.load(), size_t{1} << 20) << c.file;
  }
#endif
}

TEST(Document, PreparationReadsTitlesAndAsksTheShellForUnusualTypes) {
  const ShellIcons fake = {fakeExtensionIcons, fakeFileIcon};
  // Has to come before the store is created, because its constructor already asks for the icons of
  // the known extensions.
  setShellIcons(&fake);
  StoreInScratch s;
  ASSERT_EQ(s.store.status(), 0);
  ASSERT_TRUE(s.store.setCacheDirectory(s.folder.c_str()));
  // The title tag starts at offset 6 + 1100 = 1106, well into the file. The expected "Late &
  // found" also needs the tag matched in capitals, the entity decoded, the line break and spaces
  // joined into one space, and the ends trimmed.
  std::string late = "<html>" + std::string(1100, ' ') + "<TITLE> Late &amp;\r\n  found </TITLE>";
  ASSERT_TRUE(writeTestFile(joinPath(s.folder, "EARLY.HTM"), "<title>Early</title>"));
  ASSERT_TRUE(writeTestFile(joinPath(s.folder, "LATE.HTM"), late));
  ASSERT_TRUE(writeTestFile(joinPath(s.folder, "NONE.HTM"), "<html>no title</html>"));
  ASSERT_TRUE(writeTestFile(joinPath(s.folder, "PIC.PNG"), "png"));

  struct Case {
    const char* url;
    const char* file;
    const char* type;
    const char* title;
    bool pending;
    int32_t icon;
  };
  // The title stays pending, and the URL's file part stands in, when the page has none, the file
  // is missing or the type is an image. The gif row points at a file that does hold a title, to
  // show that it is not taken. Only image/png lies outside the built-in types and gets its icon
  // from the file.
  const Case cases[] = {
      {"http://h.com/early.htm", "EARLY.HTM", "text/html", "Early", false, 104},
      {"http://h.com/late.htm", "LATE.HTM", "text/html", "Late & found", false, 104},
      {"http://h.com/none.htm", "NONE.HTM", "text/html", "none.htm", true, 104},
      {"http://h.com/gone.htm", "GONE.HTM", "text/html", "gone.htm", true, 104},
      {"http://h.com/a.gif", "EARLY.HTM", "image/gif", "a.gif", true, 106},
      {"http://h.com/pic.png", "PIC.PNG", "image/png", "pic.png", true, 77},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Document> document = s.make(c.url, c.file, c.type);
    prepareDocument(s.store, document.get());
    EXPECT_EQ(titleOf(*document), c.title) << c.url;
    EXPECT_EQ(document->hasFlags(item_flags::kTitlePending), c.pending) << c.url;
    EXPECT_EQ(document->icon(), c.icon) << c.url;
  }
  // One call for six documents: the built-in types used the icons fetched with the store.
  EXPECT_EQ(iconCalls, 1);

  const ShellIcons failing = {failingExtensionIcons, fakeFileIcon};
  setShellIcons(&failing);
  DocumentStore broken(iniIn(s.folder).c_str());
  EXPECT_EQ(broken.status(), -1);
  // The fakes are local variables, so the pointer to them must be withdrawn before they go out of
  // scope.
  setShellIcons(nullptr);
}
