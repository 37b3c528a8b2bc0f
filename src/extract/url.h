#pragma once
#include <stddef.h>
#include <stdint.h>

#include "base/message_code.h"

// URLs split after the hierarchical syntax of RFC 1808 in outline; both "/"
// and "\" separate path segments (the browser kept file: URLs of Windows
// paths as written).

// The scheme numbers, positions in the scheme table.
namespace url_scheme {
constexpr int8_t kNone = -1;  // absent, or not in the table
constexpr int8_t kHttp = 0;
constexpr int8_t kHttps = 1;
constexpr int8_t kFtp = 2;
constexpr int8_t kFile = 3;
constexpr int8_t kGopher = 4;
constexpr int8_t kWais = 5;
constexpr int8_t kTelnet = 6;
constexpr int8_t kTn3270 = 7;
constexpr int8_t kRlogin = 8;
constexpr int8_t kNews = 9;
constexpr int8_t kSnews = 10;
constexpr int8_t kMailto = 11;
constexpr int kCount = 12;
}  // namespace url_scheme

// The scheme of a table entry with its colon ("http:"), or null.
const char* schemeName(int number);

// A URL split into its components. Owns copies of its texts; a text is
// either absent (null) or not empty, except the path, which is present
// (possibly empty) whenever a URL was parsed.
struct ParsedUrl {
  int8_t schemeNumber = url_scheme::kNone;
  char* scheme = nullptr;       // as written, with its colon ("HTTP:")
  char* netLocation = nullptr;  // "//" and user, host and port
  char* host = nullptr;         // case kept
  int32_t port = -1;
  char* path = nullptr;            // directory part, through its last separator
  char* file = nullptr;            // last path segment
  char* parameters = nullptr;      // from the first ";", with it
  char* query = nullptr;           // from the first "?", with it
  char* fragment = nullptr;        // from the first "#", with it
  bool isDefaultDocument = false;  // the file begins with "index.htm"

  // Room inside the record for the texts of a URL of ordinary length, so
  // that parsing and resolving the links of a page allocate nothing; a text
  // that does not fit is allocated on its own. Texts replaced in the room
  // stay there unused until the record is cleared.
  static constexpr size_t kRoom = 256;
  char room[kRoom];
  size_t roomUsed = 0;

  ParsedUrl() = default;
  ~ParsedUrl();
  ParsedUrl(const ParsedUrl&) = delete;
  ParsedUrl& operator=(const ParsedUrl&) = delete;
};

// Only hierarchical URLs (scheme numbers up to 3, or none) are split into
// path and file and resolved into a path; the others keep everything after
// the net location in the path.
bool isHierarchicalUrl(const ParsedUrl& record);

// Fills the record from the text (clearing it first); an absent text leaves
// it empty. `isDirectory` says that the text names a directory even without
// a trailing separator (an applet's code base). 0, or -1 when memory ran out
// (the record is then empty).
MessageCode parseUrl(ParsedUrl* record, const char* text, bool isDirectory = false);
// The same for the first `length` bytes of the text (a value inside a page).
MessageCode parseUrlRange(ParsedUrl* record, const char* text, size_t length, bool isDirectory = false);
void clearUrl(ParsedUrl* record);

// Where parseUrl would find the scheme, the host and the file of a URL,
// located inside the text without copying anything: filing a document
// needs no other part, and a load files 100,000 of them. A part parseUrl
// leaves absent has length 0.
struct UrlLandmarks {
  size_t schemeLength = 0;  // with the colon
  const char* host = nullptr;
  size_t hostLength = 0;
  const char* file = nullptr;
  size_t fileLength = 0;
};
void locateUrlLandmarks(const char* text, UrlLandmarks* landmarks);

// Normalises the path in place: "a/./b" to "a/b", "a/b/../c" to "a/c". A
// ".." with no more than one byte of path before it, or behind another
// "..", stays.
void removeDotSegments(ParsedUrl* record);

// Completes `link` from `base` in place. 0, or -1 when memory ran out (the
// link may then be partly completed).
MessageCode resolveUrl(ParsedUrl* link, const ParsedUrl& base);

// The match bits of compareUrls.
namespace url_match {
constexpr uint32_t kSameScheme = 0x01;
constexpr uint32_t kSameHost = 0x04;
constexpr uint32_t kSamePort = 0x08;
constexpr uint32_t kSameNetLocation = 0x0E;
constexpr uint32_t kSamePath = 0x10;
constexpr uint32_t kSameFile = 0x20;
constexpr uint32_t kSameParameters = 0x40;
constexpr uint32_t kSameQuery = 0x80;
constexpr uint32_t kSameFragment = 0x100;
// Both name a directory's default document (no file, a file that names a
// directory, or an "index.htm..." file on each side).
constexpr uint32_t kBothDefaultDocuments = 0x80000000u;
}  // namespace url_match

// How well `candidate` (a cached document's URL) matches `link`: a set of
// url_match bits, or 0 when the candidate cannot be the link's target. Texts
// are compared without regard to case.
uint32_t compareUrls(const ParsedUrl& link, const ParsedUrl& candidate);

// The components formatUrl writes.
namespace url_part {
constexpr uint32_t kScheme = 0x01;
constexpr uint32_t kNetLocation = 0x02;
constexpr uint32_t kPath = 0x04;
constexpr uint32_t kFile = 0x08;
constexpr uint32_t kParameters = 0x10;
constexpr uint32_t kQuery = 0x20;
constexpr uint32_t kFragment = 0x40;
constexpr uint32_t kAllButFragment = 0x3F;
constexpr uint32_t kAll = 0x7F;
}  // namespace url_part

// Writes the chosen components in URL order, cut to the capacity (which
// counts the NUL). The length written.
int32_t formatUrl(const ParsedUrl& record, char* buffer, int32_t capacity, uint32_t parts);
