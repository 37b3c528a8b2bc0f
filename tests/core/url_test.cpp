/*
 * Tests the URL code from splitting a text into components, through resolving a link against a
 * base and comparing two URLs, to writing chosen parts back into a bounded buffer. Most tests run
 * a table of texts through parseUrl and then through the function in question. The split table is
 * used twice: once for the parser itself, and at the end to hold the quick search for host and
 * file to the parser's answers.
 */
#include "extract/url.h"

#include <gtest/gtest.h>
#include <string.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

// Absent components print as "-" so a table can say "absent".
std::string shown(const char* text) { return text ? text : "-"; }

// Components keep their delimiters: the colon of the scheme, the slashes of the net location, and
// the leading ";", "?" and "#". The host alone is bare. An expected "-" means a null pointer,
// while "" means a component that is present but empty.
struct SplitCase {
  const char* text;
  // Tells the parser that the last name is a directory, so that "classes" becomes the path
  // "classes/" with no file.
  bool isDirectory;
  // The index into the scheme table, or -1 if the scheme is absent or not in the table.
  int schemeNumber;
  const char* scheme;
  const char* netLocation;
  const char* host;
  // -1 without a colon after the host, 0 for a colon with no digits, and the largest int for a
  // number that would overflow.
  int port;
  const char* path;
  const char* file;
  const char* parameters;
  const char* query;
  const char* fragment;
  bool isDefaultDocument;
};

const SplitCase kSplits[] = {
    {"http://u@H:81/a/b/page.htm;p?q=1#s", false, 0, "http:", "//u@H:81", "H", 81, "/a/b/", "page.htm", ";p", "?q=1",
     "#s", false},
    {"http://h", false, 0, "http:", "//h", "h", -1, "", "-", "-", "-", "-", false},
    {"http://h/", false, 0, "http:", "//h", "h", -1, "/", "-", "-", "-", "-", false},
    {"HTTPS://Host/Index.HTML", false, 1, "HTTPS:", "//Host", "Host", -1, "/", "Index.HTML", "-", "-", "-", true},
    {"mailto:someone", false, 11, "mailto:", "-", "-", -1, "someone", "-", "-", "-", "-", false},
    {"news:comp.lang/x/y.htm", false, 9, "news:", "-", "-", -1, "comp.lang/x/y.htm", "-", "-", "-", "-", false},
    {"javascript:void(0)", false, -1, "javascript:", "-", "-", -1, "", "void(0)", "-", "-", "-", false},
    {"c:\\dir\\x.htm", false, -1, "-", "-", "-", -1, "c:\\dir\\", "x.htm", "-", "-", "-", false},
    {"page.htm", false, -1, "-", "-", "-", -1, "", "page.htm", "-", "-", "-", false},
    {"classes", true, -1, "-", "-", "-", -1, "classes/", "-", "-", "-", "-", false},
    {"classes/", true, -1, "-", "-", "-", -1, "classes/", "-", "-", "-", "-", false},
    {"http://h/applets#x", true, 0, "http:", "//h", "h", -1, "/", "applets", "-", "-", "#x", false},
    {"http://h/a?b/c.htm", false, 0, "http:", "//h", "h", -1, "/", "a", "-", "?b/c.htm", "-", false},
    {"ftp://h:/x", false, 2, "ftp:", "//h:", "h", 0, "/", "x", "-", "-", "-", false},
    {"http://h:99999999999999999999/x", false, 0, "http:", "//h:99999999999999999999", "h", 2147483647, "/", "x", "-",
     "-", "-", false},
    {"http://a@b@c:8/", false, 0, "http:", "//a@b@c:8", "b@c", 8, "/", "-", "-", "-", "-", false},
    {"../img/a.gif", false, -1, "-", "-", "-", -1, "../img/", "a.gif", "-", "-", "-", false},
    {"a/./b/../c/d.htm", false, -1, "-", "-", "-", -1, "a/c/", "d.htm", "-", "-", "-", false},
    {"/img/.hidden", false, -1, "-", "-", "-", -1, "/img/", ".hidden", "-", "-", "-", false},
    {"..", false, -1, "-", "-", "-", -1, "..", "-", "-", "-", "-", false},
    {"http://h/a/b/..", false, 0, "http:", "//h", "h", -1, "/a/", "-", "-", "-", "-", false},
    {"//h/x.htm", false, -1, "-", "//h", "h", -1, "/", "x.htm", "-", "-", "-", false},
    {"", false, -1, "-", "-", "-", -1, "", "-", "-", "-", "-", false},
    {"#top", false, -1, "-", "-", "-", -1, "", "-", "-", "-", "#top", false},
    {"?x=1", false, -1, "-", "-", "-", -1, "", "-", "-", "?x=1", "-", false},
};

TEST(Url, ParseSplitsTheComponents) {
  for (const SplitCase& c : kSplits) {
    SCOPED_TRACE(c.text);
    ParsedUrl url;
    ASSERT_EQ(parseUrl(&url, c.text, c.isDirectory), kSuccess);
    EXPECT_EQ(url.schemeNumber, c.schemeNumber);
    EXPECT_EQ(shown(url.scheme), c.scheme);
    EXPECT_EQ(shown(url.netLocation), c.netLocation);
    EXPECT_EQ(shown(url.host), c.host);
    EXPECT_EQ(url.port, c.port);
    EXPECT_EQ(shown(url.path), c.path);
    EXPECT_EQ(shown(url.file), c.file);
    EXPECT_EQ(shown(url.parameters), c.parameters);
    EXPECT_EQ(shown(url.query), c.query);
    EXPECT_EQ(shown(url.fragment), c.fragment);
    EXPECT_EQ(url.isDefaultDocument, c.isDefaultDocument);
  }
}

TEST(Url, AbsentTextLeavesTheRecordEmptyAndReparsingClearsIt) {
  ParsedUrl url;
  ASSERT_EQ(parseUrl(&url, "http://h/a.htm?x#y"), kSuccess);
  // The same record is parsed into again: a null text succeeds, and nothing of the first URL may
  // remain.
  ASSERT_EQ(parseUrl(&url, nullptr), kSuccess);
  EXPECT_EQ(url.schemeNumber, -1);
  EXPECT_EQ(url.port, -1);
  EXPECT_EQ(url.path, nullptr);
  EXPECT_EQ(url.query, nullptr);
  EXPECT_EQ(url.fragment, nullptr);
}

TEST(Url, RangeParseStopsAtTheLength) {
  const char* value = "pic.gif alt=x>";
  ParsedUrl url;
  // The length 7 covers "pic.gif" and leaves out the attribute behind it, as needed for a value
  // inside a longer text that has no NUL of its own.
  ASSERT_EQ(parseUrlRange(&url, value, 7), kSuccess);
  EXPECT_STREQ(url.file, "pic.gif");
  EXPECT_STREQ(url.path, "");
}

TEST(Url, RemoveDotSegments) {
  // A ".." removes the name before it and stays if there is none: in "/a/../../x" the first one
  // takes "a" and the second is kept, giving "/../x". Names that merely contain dots, such as
  // "x.." or "...", are ordinary names. Backslashes separate as slashes do.
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"a/./b", "a/b"},           {"a/.", "a/"},
      {"a/b/../c", "a/c"},        {"/a/b/..", "/a/"},
      {"../x", "../x"},           {"/../x", "/../x"},
      {"a.b/x../", "a.b/x../"},   {"./a", "a"},
      {"../../x/", "../../x/"},   {"/a/b/c/../../d", "/a/d"},
      {"a\\b\\..\\c", "a\\c"},    {"/a/../../x", "/../x"},
      {"...//.../", "...//.../"}, {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ParsedUrl url;
    // The path is set by hand, without parseUrl, which would have removed the dots already. The
    // test never deletes the array; it is left to the record.
    url.path = new char[strlen(c.path) + 1];
    strcpy(url.path, c.path);
    removeDotSegments(&url);
    EXPECT_STREQ(url.path, c.expected);
  }
}

std::string resolved(const char* link, const char* base) {
  ParsedUrl linkUrl;
  ParsedUrl baseUrl;
  EXPECT_EQ(parseUrl(&linkUrl, link), kSuccess);
  EXPECT_EQ(parseUrl(&baseUrl, base), kSuccess);
  // The result is written into the link, whose own components win over those of the base.
  EXPECT_EQ(resolveUrl(&linkUrl, baseUrl), kSuccess);
  char buffer[520];
  formatUrl(linkUrl, buffer, sizeof buffer, url_part::kAll);
  return buffer;
}

TEST(Url, ResolveAgainstABase) {
  // The base has the path "/x/y/" and the file "p.htm". A relative path is appended to the base
  // path and then reduced: "/x/y/../img/" becomes "/x/img/". With four "..", two use up "y" and
  // "x" and two remain. A link without path and file takes those of the base, and keeps its
  // parameters too; "?x=1" then replaces the query and drops the fragment, while an empty link
  // takes everything. A link with the scheme of the base, in any case, is still relative, but one
  // with another scheme stays as it is.
  const char* base = "http://h/x/y/p.htm;par?q=2#frag";
  const struct {
    const char* link;
    const char* expected;
  } cases[] = {
      {"../img/a.gif", "http://h/x/img/a.gif"},
      {"../../../../a.gif", "http://h/../../a.gif"},
      {"/top.htm", "http://h/top.htm"},
      {"#sec", "http://h/x/y/p.htm;par?q=2#sec"},
      {"?x=1", "http://h/x/y/p.htm;par?x=1"},
      {"", "http://h/x/y/p.htm;par?q=2#frag"},
      {"z.htm", "http://h/x/y/z.htm"},
      {"..", "http://h/x/"},
      {"./", "http://h/x/y/"},
      {".", "http://h/x/y/"},
      {"//other/a.htm", "http://other/a.htm"},
      {"ftp://f/a", "ftp://f/a"},
      {"HTTP:rel.htm", "HTTP://h/x/y/rel.htm"},
      {"mailto:a@b", "mailto:a@b"},
      {"javascript:go()", "javascript:go()"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    EXPECT_EQ(resolved(c.link, base), c.expected);
  }
  // The base path is empty here, so a slash has to be put between host and file.
  EXPECT_EQ(resolved("a.htm", "http://h"), "http://h/a.htm");
  // Without a closing slash "dir" counts as the file of the base, so the link replaces it.
  EXPECT_EQ(resolved("sub/a.htm", "http://h/dir"), "http://h/sub/a.htm");
}

TEST(Url, ResolveKeepsPortAndHostOfTheBase) {
  ParsedUrl link;
  ParsedUrl base;
  ASSERT_EQ(parseUrl(&link, "a.gif"), kSuccess);
  ASSERT_EQ(parseUrl(&base, "http://me@Host:8080/d/"), kSuccess);
  ASSERT_EQ(resolveUrl(&link, base), kSuccess);
  // Host, port and scheme number are fields of their own next to the texts. They must be taken
  // over as well, or the link would print correctly and still compare wrongly.
  EXPECT_STREQ(link.host, "Host");
  EXPECT_EQ(link.port, 8080);
  EXPECT_STREQ(link.netLocation, "//me@Host:8080");
  EXPECT_EQ(link.schemeNumber, 0);
}

TEST(Url, ResolveAgainstItself) {
  ParsedUrl url;
  ASSERT_EQ(parseUrl(&url, "http://h/a/b.htm?q"), kSuccess);
  // Link and base are one record, so a field of the base must not be read after it was overwritten
  // or released.
  ASSERT_EQ(resolveUrl(&url, url), kSuccess);
  char buffer[64];
  formatUrl(url, buffer, sizeof buffer, url_part::kAll);
  EXPECT_STREQ(buffer, "http://h/a/b.htm?q");
  ParsedUrl relative;
  ASSERT_EQ(parseUrl(&relative, "x/y.htm"), kSuccess);
  ASSERT_EQ(resolveUrl(&relative, relative), kSuccess);
  formatUrl(relative, buffer, sizeof buffer, url_part::kAll);
  // The path "x/" is appended to itself, and the file stays.
  EXPECT_STREQ(buffer, "x/x/y.htm");
}

uint32_t compared(const char* link, const char* candidate) {
  ParsedUrl a;
  ParsedUrl b;
  EXPECT_EQ(parseUrl(&a, link), kSuccess);
  EXPECT_EQ(parseUrl(&b, candidate), kSuccess);
  return compareUrls(a, b);
}

TEST(Url, CompareBits) {
  // A full match gives 0x1FF, and a tolerated difference clears its bit: 0x100 for the fragment,
  // 0x80 query, 0x40 parameters, 0x20 file, 0x08 port and 0x02 net location. Port 80 against none
  // thus gives 0x1FF - 0x0A = 0x1F5. A different scheme, host or path gives 0, as do two different
  // queries or parameters; a query or parameters on one side only clear the bit. The top bit marks
  // pairs that differ only by a closing slash or a default document, as "/d" and "/d/" do.
  const struct {
    const char* link;
    const char* candidate;
    uint32_t bits;
  } cases[] = {
      {"http://h/d", "http://h/d/", 0x800001DFu},
      {"http://h/d/", "http://h/d", 0x800001DFu},
      {"http://h/d/", "http://h/d/INDEX.HTML", 0x800001DFu},
      {"http://h/p.htm?a", "http://h/p.htm?b", 0},
      {"http://h/p.htm", "http://h/p.htm?b", 0x17F},
      {"http://h/p.htm", "http://H/P.HTM", 0x1FF},
      {"http://h/p.htm#a", "http://h/p.htm", 0xFF},
      {"http://h:80/p.htm", "http://h/p.htm", 0x1F5},
      {"http://u@h/p.htm", "http://h/p.htm", 0x1FD},
      {"http://h/p.htm;x", "http://h/p.htm;y", 0},
      {"http://h/p.htm;x", "http://h/p.htm", 0x1BF},
      {"http://h/a.htm", "http://h/b.htm", 0x1DF},
      {"http://h/a.htm", "http://h/a.htm/", 0x800001DFu},
      {"http://h/dx", "http://h/d/", 0},
      {"http://h/a/", "http://h/b/", 0},
      {"http://h/p.htm", "http://g/p.htm", 0},
      {"http://h/p.htm", "ftp://h/p.htm", 0},
      {"x-a:p", "x-b:p", 0},
      {"x-a:p", "X-A:p", 0x1FF},
      {"http://h", "http://h/", 0x1FF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.link) + " ~ " + c.candidate);
    EXPECT_EQ(compared(c.link, c.candidate), c.bits);
  }
}

TEST(Url, CompareNeedsPaths) {
  ParsedUrl empty;
  ParsedUrl url;
  ASSERT_EQ(parseUrl(&url, "http://h/"), kSuccess);
  EXPECT_EQ(compareUrls(empty, url), 0u);
  EXPECT_EQ(compareUrls(url, empty), 0u);
}

TEST(Url, FormatChosenPartsWithinTheCapacity) {
  ParsedUrl url;
  ASSERT_EQ(parseUrl(&url, "http://h/a/b.htm;p?q#f"), kSuccess);
  char buffer[64];
  // The returned length leaves out the NUL: 20 characters up to the query, and 22 with the
  // fragment.
  EXPECT_EQ(formatUrl(url, buffer, sizeof buffer, url_part::kAllButFragment), 20);
  EXPECT_STREQ(buffer, "http://h/a/b.htm;p?q");
  formatUrl(url, buffer, sizeof buffer, url_part::kPath | url_part::kFile);
  EXPECT_STREQ(buffer, "/a/b.htm");
  // Runs from room for the NUL alone to more than the 23 bytes needed. The byte at index capacity
  // must keep its "Z", which shows that nothing is written past the end, and a cut text must be a
  // true beginning of the whole one.
  for (int capacity = 1; capacity <= 24; ++capacity) {
    memset(buffer, 'Z', sizeof buffer);
    int32_t length = formatUrl(url, buffer, capacity, url_part::kAll);
    EXPECT_EQ(length, std::min(capacity - 1, 22));
    EXPECT_EQ(buffer[length], 0);
    EXPECT_EQ(buffer[capacity], 'Z');
    EXPECT_EQ(std::string(buffer), std::string("http://h/a/b.htm;p?q#f").substr(0, length));
  }
  EXPECT_EQ(formatUrl(url, buffer, 0, url_part::kAll), 0);
}

TEST(Url, SchemeTable) {
  EXPECT_STREQ(schemeName(0), "http:");
  EXPECT_STREQ(schemeName(11), "mailto:");
  // The table has the numbers 0 to 11; one step beyond either end must give null.
  EXPECT_EQ(schemeName(12), nullptr);
  EXPECT_EQ(schemeName(-1), nullptr);
  const char* names[] = {"http:",   "https:",  "ftp:",    "file:", "gopher:", "wais:",
                         "telnet:", "tn3270:", "rlogin:", "news:", "snews:",  "mailto:"};
  for (int i = 0; i < 12; ++i) {
    std::string text = std::string(names[i]) + "x";
    ParsedUrl url;
    ASSERT_EQ(parseUrl(&url, text.c_str()), kSuccess);
    EXPECT_EQ(url.schemeNumber, i) << text;
    // Only the first four, http, https, ftp and file, are hierarchical. The texts have no slashes,
    // so the answer rests on the scheme alone.
    EXPECT_EQ(isHierarchicalUrl(url), i <= 3) << text;
  }
}

TEST(Url, SchemeRunTakesTheSystemsLettersAndDigits) {
  // Code page 1252 as the system classes it (measured under Wine's en-US).
  const unsigned char kHighAlphanumerics[] = {0x83, 0x88, 0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E,
                                              0x9F, 0xAA, 0xB2, 0xB3, 0xB5, 0xB9, 0xBA};
  for (int byte = 1; byte < 256; ++byte) {
    // From 0xC0 on all are letters but 0xD7 and 0xF7, the multiplication and division signs. The
    // cast below makes bytes from 0x80 negative where char is signed, and they must be classed
    // rightly all the same.
    bool expected = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                    (byte >= 0xC0 && byte != 0xD7 && byte != 0xF7);
    for (unsigned char high : kHighAlphanumerics) expected = expected || byte == high;
    EXPECT_EQ(platform::isLetterOrDigit(static_cast<char>(byte)), expected) << byte;
  }
  ParsedUrl url;
  ASSERT_EQ(parseUrl(&url, "\xE9t\xE9+1.x-y:rest"), kSuccess);
  EXPECT_STREQ(url.scheme, "\xE9t\xE9+1.x-y:");
  EXPECT_EQ(url.schemeNumber, -1);
  // The literal is in two pieces because "b" is a hex digit and would be read as part of the
  // escape. The sign 0xD7 cannot be in a scheme, so the colon does not end one.
  ASSERT_EQ(parseUrl(&url, "a\xD7" "b:rest"), kSuccess);
  EXPECT_EQ(url.scheme, nullptr);
}

}  // namespace

namespace {

// A landmark is a pointer with a length, not a text with its own NUL. A null pointer prints as
// "-", which keeps an absent host apart from an empty one.
std::string landmark(const char* text, size_t length) { return text ? std::string(text, length) : "-"; }

}  // namespace

// Filing documents locates the host and the file without parsing: every
// text must give what parseUrl gives, damaged URLs included.
TEST(Url, LandmarksAreTheSchemeHostAndFileOfParseUrl) {
  const char* const texts[] = {
      "http://h/a#b/c.htm", "http://h#x/y", "http:/#/x", "http:#", "HTTP://u:p@Host:80/d/e.gif?x#y",
      "http://h:/x", "http://@/x", "http://u@:81/x", "http://h/a;p/b", "http://h/a/.", "http://h/a/..",
      "http://h/a\\b\\c.htm", "http://h/a/b\\c.htm", "mailto:x@y/z", "news:a/b", "gopher://h/1/x", "x:y/z",
      "c:/x.htm", "file:///c|/dir/page.htm", "file://localhost/c:\\dir\\x.htm", "about:blank", "http://h?q/r",
      "http://h;p/r", "//h/x", "http:", "http://", "ht-t.p+s://h/x", "http://h/a.b", "http://h/.", "http://h/..x",
  };
  std::vector<const char*> all(std::begin(texts), std::end(texts));
  for (const SplitCase& c : kSplits) {
    // Rows that need the directory flag are left out, since the landmark search takes only the
    // text.
    if (!c.isDirectory) all.push_back(c.text);
  }
  for (const char* text : all) {
    SCOPED_TRACE(text);
    ParsedUrl url;
    ASSERT_EQ(parseUrl(&url, text), kSuccess);
    UrlLandmarks landmarks;
    locateUrlLandmarks(text, &landmarks);
    // The length includes the colon, as the parsed scheme does: 5 for "http:", and 0 when there is
    // no scheme.
    EXPECT_EQ(landmarks.schemeLength, url.scheme ? strlen(url.scheme) : 0u);
    EXPECT_EQ(landmark(landmarks.host, landmarks.hostLength), shown(url.host));
    EXPECT_EQ(landmark(landmarks.file, landmarks.fileLength), shown(url.file));
  }
}
