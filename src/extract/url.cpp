#include "extract/url.h"

#include <limits.h>
#include <string.h>

#include <initializer_list>
#include <new>

#include "platform/platform.h"

namespace {

const char* const kSchemes[url_scheme::kCount] = {"http:",   "https:",  "ftp:",    "file:", "gopher:", "wais:",
                                                  "telnet:", "tn3270:", "rlogin:", "news:", "snews:",  "mailto:"};

bool isSeparator(char c) { return c == '/' || c == '\\'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool sameBytesNoCase(const char* a, const char* b, size_t length) {
  const unsigned char* lower = platform::lowerCaseTable();
  for (size_t i = 0; i < length; ++i) {
    if (lower[static_cast<unsigned char>(a[i])] != lower[static_cast<unsigned char>(b[i])]) return false;
  }
  return true;
}

// Two absent texts are equal; an absent text differs from a present one.
bool sameTextNoCase(const char* a, const char* b) {
  if (!a || !b) return a == b;
  size_t length = strlen(a);
  return strlen(b) == length && sameBytesNoCase(a, b, length);
}

bool beginsWithNoCase(const char* text, const char* prefix) {
  size_t length = strlen(prefix);
  return strlen(text) >= length && sameBytesNoCase(text, prefix, length);
}

bool isInRoom(const ParsedUrl& record, const char* text) {
  uintptr_t at = reinterpret_cast<uintptr_t>(text);
  uintptr_t start = reinterpret_cast<uintptr_t>(record.room);
  return at >= start && at - start < ParsedUrl::kRoom;
}

// Room for a text of `length` bytes and its NUL: in the record when it fits,
// else allocated. Null only when memory ran out.
char* roomFor(ParsedUrl* record, size_t length) {
  if (length < ParsedUrl::kRoom - record->roomUsed) {
    char* place = record->room + record->roomUsed;
    record->roomUsed += length + 1;
    return place;
  }
  return new (std::nothrow) char[length + 1];
}

// Puts the text in the field, releasing the one it held.
void replaceField(ParsedUrl* record, char** field, char* text) {
  if (!isInRoom(*record, *field)) delete[] *field;
  *field = text;
}

// Sets *field to a copy of the bytes, or to null when there are none. The
// copy is made before the old text goes, so the bytes may be the field's
// own. False only when memory ran out (the field is then unchanged).
bool takeText(ParsedUrl* record, char** field, const char* start, size_t length) {
  char* copy = nullptr;
  if (length > 0) {
    copy = roomFor(record, length);
    if (!copy) return false;
    memcpy(copy, start, length);
    copy[length] = 0;
  }
  replaceField(record, field, copy);
  return true;
}

bool takeCopy(ParsedUrl* record, char** field, const char* text) {
  return takeText(record, field, text, text ? strlen(text) : 0);
}

// The path is present even when empty.
bool takePath(ParsedUrl* record, char** field, const char* start, size_t length) {
  char* copy = roomFor(record, length);
  if (!copy) return false;
  memcpy(copy, start, length);
  copy[length] = 0;
  replaceField(record, field, copy);
  return true;
}

int8_t schemeNumberOf(const char* scheme, size_t length) {
  for (int i = 0; i < url_scheme::kCount; ++i) {
    if (strlen(kSchemes[i]) == length && sameBytesNoCase(kSchemes[i], scheme, length)) return static_cast<int8_t>(i);
  }
  return url_scheme::kNone;
}

bool isSchemeByte(char c) { return c == '+' || c == '-' || c == '.' || platform::isLetterOrDigit(c); }

// Where the file begins in a hierarchical remainder. A final segment "." or
// ".." belongs to the path ("../.." names a directory), so such a remainder
// has no file; any other segment after the last separator is the file.
char* fileStartOf(char* remainder) {
  char* separator = strrchr(remainder, '/');
  if (!separator) separator = strrchr(remainder, '\\');
  char* start = separator ? separator + 1 : remainder;
  if (strcmp(start, ".") == 0 || strcmp(start, "..") == 0) return start + strlen(start);
  return start;
}

// The port digits saturate instead of overflowing: a port past 65535 names
// no server anyway.
int32_t portNumber(const char* digits) {
  int32_t port = 0;
  for (; isDigit(*digits); ++digits) {
    int32_t digit = *digits - '0';
    port = port > (INT32_MAX - digit) / 10 ? INT32_MAX : port * 10 + digit;
  }
  return port;
}

bool splitNetLocation(ParsedUrl* record) {
  if (!record->netLocation) return true;
  const char* host = record->netLocation + 2;
  const char* at = strchr(host, '@');
  if (at) host = at + 1;
  const char* colon = strchr(host, ':');
  if (colon) record->port = portNumber(colon + 1);
  return takeText(record, &record->host, host, colon ? static_cast<size_t>(colon - host) : strlen(host));
}

bool parseCopy(ParsedUrl* record, char* copy, bool isDirectory) {
  char* hash = strchr(copy, '#');
  if (hash) {
    if (!takeCopy(record, &record->fragment, hash)) return false;
    *hash = 0;
    isDirectory = false;
  }

  char* remainder = copy;
  char* run = copy;
  while (*run && isSchemeByte(*run)) ++run;
  // A one-letter run is a drive name ("c:\dir"), not a scheme.
  if (*run == ':' && run - copy >= 2) {
    size_t length = static_cast<size_t>(run - copy) + 1;
    if (!takeText(record, &record->scheme, copy, length)) return false;
    record->schemeNumber = schemeNumberOf(copy, length);
    remainder = run + 1;
  }

  if (remainder[0] == '/' && remainder[1] == '/') {
    char* slash = strchr(remainder + 2, '/');
    char* end = slash ? slash : remainder + strlen(remainder);
    if (!takeText(record, &record->netLocation, remainder, static_cast<size_t>(end - remainder))) return false;
    remainder = end;
  }

  char* question = strchr(remainder, '?');
  if (question) {
    if (!takeCopy(record, &record->query, question)) return false;
    *question = 0;
    isDirectory = false;
  }
  char* semicolon = strchr(remainder, ';');
  if (semicolon) {
    if (!takeCopy(record, &record->parameters, semicolon)) return false;
    *semicolon = 0;
  }

  bool hierarchical = isHierarchicalUrl(*record);
  if (hierarchical) {
    size_t length = strlen(remainder);
    if (isDirectory) {
      // The copy has a spare byte for this separator.
      if (length == 0 || !isSeparator(remainder[length - 1])) {
        remainder[length] = '/';
        remainder[length + 1] = 0;
      }
    } else {
      char* fileStart = fileStartOf(remainder);
      if (*fileStart) {
        if (!takeCopy(record, &record->file, fileStart)) return false;
        record->isDefaultDocument = beginsWithNoCase(fileStart, "index.htm");
        *fileStart = 0;
      }
    }
  }
  if (!takePath(record, &record->path, remainder, strlen(remainder))) return false;
  if (hierarchical) {
    removeDotSegments(record);
    // A relative "./" or "." names the directory, not the base document an
    // empty link stands for: keep it for the resolution to remove.
    if (record->path[0] == 0 && remainder[0] && !takePath(record, &record->path, remainder, strlen(remainder))) return false;
  }
  return splitNetLocation(record);
}

// Removes dot segments from a path in place: the output never runs ahead of
// the input.
void removeDotSegmentsFromPath(char* path) {
  size_t read = 0;
  size_t write = 0;
  while (path[read]) {
    // Here a segment begins (the start of the path or behind a separator).
    const char* segment = path + read;
    if (segment[0] == '.' && (isSeparator(segment[1]) || segment[1] == 0)) {
      read += segment[1] ? 2 : 1;
      continue;
    }
    if (segment[0] == '.' && segment[1] == '.' && (isSeparator(segment[2]) || segment[2] == 0) && write > 1) {
      // The output ends with a separator; the segment before it goes unless
      // it is itself a ".." kept at the start.
      size_t previous = write - 1;
      while (previous > 0 && !isSeparator(path[previous - 1])) --previous;
      size_t previousLength = write - 1 - previous;
      bool previousIsParent = previousLength == 2 && path[previous] == '.' && path[previous + 1] == '.';
      if (!previousIsParent) {
        write = previous;
        read += segment[2] ? 3 : 2;
        continue;
      }
    }
    while (path[read] && !isSeparator(path[read])) path[write++] = path[read++];
    if (path[read]) path[write++] = path[read++];
  }
  path[write] = 0;
}

size_t appendText(char* buffer, size_t used, size_t capacity, const char* text) {
  if (!text) return used;
  while (*text && used + 1 < capacity) buffer[used++] = *text++;
  buffer[used] = 0;
  return used;
}

}  // namespace

const char* schemeName(int number) { return number >= 0 && number < url_scheme::kCount ? kSchemes[number] : nullptr; }

ParsedUrl::~ParsedUrl() { clearUrl(this); }

bool isHierarchicalUrl(const ParsedUrl& record) { return record.schemeNumber <= url_scheme::kFile; }

void clearUrl(ParsedUrl* record) {
  for (char** field : {&record->scheme, &record->netLocation, &record->host, &record->path, &record->file,
                       &record->parameters, &record->query, &record->fragment}) {
    replaceField(record, field, nullptr);
  }
  record->roomUsed = 0;
  record->schemeNumber = url_scheme::kNone;
  record->port = -1;
  record->isDefaultDocument = false;
}

MessageCode parseUrlRange(ParsedUrl* record, const char* text, size_t length, bool isDirectory) {
  clearUrl(record);
  if (!text) return kSuccess;
  const char* nul = static_cast<const char*>(memchr(text, 0, length));
  if (nul) length = static_cast<size_t>(nul - text);
  // One spare byte for the separator a directory may get; a URL of
  // ordinary length is worked on in place here.
  char local[ParsedUrl::kRoom];
  char* copy = length + 2 <= sizeof local ? local : new (std::nothrow) char[length + 2];
  if (!copy) return kOutOfMemory;
  memcpy(copy, text, length);
  copy[length] = 0;
  bool parsed = parseCopy(record, copy, isDirectory);
  if (copy != local) delete[] copy;
  if (parsed) return kSuccess;
  clearUrl(record);
  return kOutOfMemory;
}

namespace {

// The first `wanted` byte in [from, to), or `to`.
const char* findIn(const char* from, const char* to, char wanted) {
  if (from >= to) return to;
  const void* found = memchr(from, wanted, static_cast<size_t>(to - from));
  return found ? static_cast<const char*>(found) : to;
}

// The last `wanted` byte in [from, to), or null.
const char* findLastIn(const char* from, const char* to, char wanted) {
  while (to > from) {
    if (*--to == wanted) return to;
  }
  return nullptr;
}

}  // namespace

// The steps of parseCopy for a text that does not name a directory, with
// the cuts made by moving the end instead of writing NULs into a copy.
void locateUrlLandmarks(const char* text, UrlLandmarks* landmarks) {
  *landmarks = UrlLandmarks();
  if (!text) return;
  const char* end = text + strlen(text);
  end = findIn(text, end, '#');

  const char* remainder = text;
  const char* run = text;
  while (run < end && isSchemeByte(*run)) ++run;
  int8_t schemeNumber = url_scheme::kNone;
  if (run < end && *run == ':' && run - text >= 2) {
    landmarks->schemeLength = static_cast<size_t>(run - text) + 1;
    schemeNumber = schemeNumberOf(text, landmarks->schemeLength);
    remainder = run + 1;
  }

  const char* netLocation = nullptr;
  const char* netLocationEnd = nullptr;
  if (end - remainder >= 2 && remainder[0] == '/' && remainder[1] == '/') {
    netLocation = remainder;
    netLocationEnd = findIn(remainder + 2, end, '/');
    remainder = netLocationEnd;
  }

  end = findIn(remainder, end, '?');
  end = findIn(remainder, end, ';');

  if (schemeNumber <= url_scheme::kFile) {
    const char* separator = findLastIn(remainder, end, '/');
    if (!separator) separator = findLastIn(remainder, end, '\\');
    const char* start = separator ? separator + 1 : remainder;
    size_t length = static_cast<size_t>(end - start);
    // A final "." or ".." segment belongs to the path (fileStartOf).
    bool dots = (length == 1 && start[0] == '.') || (length == 2 && start[0] == '.' && start[1] == '.');
    if (length > 0 && !dots) {
      landmarks->file = start;
      landmarks->fileLength = length;
    }
  }

  if (netLocation) {
    const char* host = netLocation + 2;
    const char* at = findIn(host, netLocationEnd, '@');
    if (at < netLocationEnd) host = at + 1;
    const char* colon = findIn(host, netLocationEnd, ':');
    if (colon > host) {
      landmarks->host = host;
      landmarks->hostLength = static_cast<size_t>(colon - host);
    }
  }
}

MessageCode parseUrl(ParsedUrl* record, const char* text, bool isDirectory) {
  return parseUrlRange(record, text, text ? strlen(text) : 0, isDirectory);
}

void removeDotSegments(ParsedUrl* record) {
  if (record->path) removeDotSegmentsFromPath(record->path);
}

MessageCode resolveUrl(ParsedUrl* link, const ParsedUrl& base) {
  if (!link->scheme) {
    if (!takeCopy(link, &link->scheme, base.scheme)) return kOutOfMemory;
    link->schemeNumber = base.schemeNumber;
  } else if (link->schemeNumber != base.schemeNumber) {
    return kSuccess;
  }
  if (link->netLocation) return kSuccess;
  if (!takeCopy(link, &link->netLocation, base.netLocation) || !takeCopy(link, &link->host, base.host)) return kOutOfMemory;
  link->port = base.port;

  if (!isHierarchicalUrl(*link) || !link->path || !base.path || isSeparator(link->path[0])) return kSuccess;
  bool pathWasEmpty = link->path[0] == 0;
  size_t baseLength = strlen(base.path);
  // A base with a net location and an empty path ("http://h") stands for
  // its root: "a.htm" against it is "http://h/a.htm", not "http://ha.htm".
  bool rootOfServer = baseLength == 0 && base.netLocation;
  if (baseLength > 0 || rootOfServer) {
    size_t linkLength = strlen(link->path);
    bool needsSeparator = rootOfServer || !isSeparator(base.path[baseLength - 1]);
    char* joined = roomFor(link, baseLength + needsSeparator + linkLength);
    if (!joined) return kOutOfMemory;
    memcpy(joined, base.path, baseLength);
    if (needsSeparator) joined[baseLength] = '/';
    memcpy(joined + baseLength + needsSeparator, link->path, linkLength + 1);
    replaceField(link, &link->path, joined);
    removeDotSegments(link);
  }

  // An empty link, or one that is only "#top" or "?x=1", names the base
  // document itself; each component is taken only when the one before was.
  if (!pathWasEmpty || link->file) return kSuccess;
  if (!takeCopy(link, &link->file, base.file)) return kOutOfMemory;
  link->isDefaultDocument = base.isDefaultDocument;
  if (link->parameters) return kSuccess;
  if (!takeCopy(link, &link->parameters, base.parameters)) return kOutOfMemory;
  if (link->query) return kSuccess;
  if (!takeCopy(link, &link->query, base.query)) return kOutOfMemory;
  if (link->fragment) return kSuccess;
  return takeCopy(link, &link->fragment, base.fragment) ? kSuccess : kOutOfMemory;
}

uint32_t compareUrls(const ParsedUrl& link, const ParsedUrl& candidate) {
  if (link.schemeNumber != candidate.schemeNumber) return 0;
  if (link.schemeNumber == url_scheme::kNone && !sameTextNoCase(link.scheme, candidate.scheme)) return 0;
  if (!link.path || !candidate.path) return 0;
  if (!sameTextNoCase(link.host, candidate.host)) return 0;

  // A link to "http://h/dir" matches a cached "http://h/dir/": the file of
  // the side with the shorter path then names a directory.
  bool linkNamesDirectory = false;
  bool candidateNamesDirectory = false;
  if (!sameTextNoCase(link.path, candidate.path)) {
    size_t linkLength = strlen(link.path);
    size_t candidateLength = strlen(candidate.path);
    if (linkLength == candidateLength) return 0;
    bool linkIsShorter = linkLength < candidateLength;
    const ParsedUrl& shorter = linkIsShorter ? link : candidate;
    const char* longer = linkIsShorter ? candidate.path : link.path;
    size_t shorterLength = linkIsShorter ? linkLength : candidateLength;
    size_t longerLength = linkIsShorter ? candidateLength : linkLength;
    const char* file = shorter.file ? shorter.file : "";
    size_t fileLength = strlen(file);
    if (longerLength != shorterLength + fileLength + 1) return 0;
    if (!sameBytesNoCase(longer, shorter.path, shorterLength)) return 0;
    if (!sameBytesNoCase(longer + shorterLength, file, fileLength)) return 0;
    (linkIsShorter ? linkNamesDirectory : candidateNamesDirectory) = true;
  }

  uint32_t bits = url_match::kSameScheme | url_match::kSameHost | url_match::kSamePath;
  if (link.port == candidate.port) bits |= url_match::kSamePort;
  if (sameTextNoCase(link.netLocation, candidate.netLocation)) bits |= url_match::kSameNetLocation;

  auto namesDefaultDocument = [](const ParsedUrl& url, bool namesDirectory) {
    return !url.file || namesDirectory || url.isDefaultDocument;
  };
  if (sameTextNoCase(link.file, candidate.file)) {
    bits |= url_match::kSameFile;
  } else if (namesDefaultDocument(link, linkNamesDirectory) &&
             namesDefaultDocument(candidate, candidateNamesDirectory)) {
    bits |= url_match::kBothDefaultDocuments;
  }

  if (sameTextNoCase(link.parameters, candidate.parameters)) {
    bits |= url_match::kSameParameters;
  } else if (link.parameters && candidate.parameters) {
    return 0;
  }
  if (sameTextNoCase(link.query, candidate.query)) {
    bits |= url_match::kSameQuery;
  } else if (link.query && candidate.query) {
    return 0;
  }
  if (sameTextNoCase(link.fragment, candidate.fragment)) bits |= url_match::kSameFragment;
  return bits;
}

int32_t formatUrl(const ParsedUrl& record, char* buffer, int32_t capacity, uint32_t parts) {
  if (!buffer || capacity <= 0) return 0;
  const struct {
    uint32_t part;
    const char* text;
  } components[] = {
      {url_part::kScheme, record.scheme},         {url_part::kNetLocation, record.netLocation},
      {url_part::kPath, record.path},             {url_part::kFile, record.file},
      {url_part::kParameters, record.parameters}, {url_part::kQuery, record.query},
      {url_part::kFragment, record.fragment},
  };
  size_t used = 0;
  buffer[0] = 0;
  for (const auto& component : components) {
    if (parts & component.part) used = appendText(buffer, used, static_cast<size_t>(capacity), component.text);
  }
  return static_cast<int32_t>(used);
}
