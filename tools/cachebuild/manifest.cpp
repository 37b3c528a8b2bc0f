/*
 * Turns the text of a manifest into cache entries and build options. readManifest hands the lines
 * one by one to a ManifestReader, which splits each into tokens, chooses a handler by the first
 * one and appends the result to the caller's vector or options. The fields of an entry are applied
 * from left to right, and the steps that depend on several of them (URL padding, picture, copies)
 * wait until all are read. The order of lines matters too, since a set version= line holds for the
 * lines after it. The first wrong line ends the reading.
 */
#include "manifest.h"

#include "images.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <fstream>
#include <sstream>

namespace {

// hasValue tells "text=", which gives an empty value, from a bare "text", which is read as a flag.
struct Token {
  std::string key;    // the text before '=', or the whole token
  std::string value;  // the text after '='
  bool hasValue = false;
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits a line at blanks; double quotes group blanks into a token, and
// inside them \n \r \t \\ \" and \xHH stand for their bytes.
bool splitLine(const std::string& line, std::vector<std::string>* tokens, std::string* error) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size() || line[i] == '#') break;
    std::string token;
    bool quoted = false;
    // Quotes may open and close in the middle of a token, so text="a b" is the single token text=a
    // b, and "" is an empty token rather than none.
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t' && line[i] != '\r'))) {
      char c = line[i++];
      if (c == '"') {
        quoted = !quoted;
      } else if (quoted && c == '\\' && i < line.size()) {
        char e = line[i++];
        if (e == 'n') {
          token.push_back('\n');
        } else if (e == 'r') {
          token.push_back('\r');
        } else if (e == 't') {
          token.push_back('\t');
        } else if (e == 'x' && i + 1 < line.size() && hexDigit(line[i]) >= 0 && hexDigit(line[i + 1]) >= 0) {
          // Both digits must be there: \x41 gives the byte 0x41, while \x4 followed by a non-digit
          // falls to the last branch and gives a plain x and 4.
          token.push_back(static_cast<char>(hexDigit(line[i]) * 16 + hexDigit(line[i + 1])));
          i += 2;
        } else {
          token.push_back(e);
        }
      } else {
        token.push_back(c);
      }
    }
    if (quoted) {
      *error = "unterminated quote";
      return false;
    }
    tokens->push_back(token);
  }
  return true;
}

// Cuts at the first '=' only, so a value may hold more of them: text=a=b has the key text and the
// value a=b.
Token splitToken(const std::string& text) {
  Token token;
  size_t equals = text.find('=');
  if (equals == std::string::npos) {
    token.key = text;
  } else {
    token.key = text.substr(0, equals);
    token.value = text.substr(equals + 1);
    token.hasValue = true;
  }
  return token;
}

// Takes decimal numbers from low to high, both included, and leaves *value alone on failure. A
// number too large for strtoll comes back as the limit of long long, which the range check refuses
// because the callers' bounds are narrower.
bool parseInteger(const std::string& text, long long low, long long high, long long* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  long long parsed = strtoll(text.c_str(), &end, 10);
  if (*end || parsed < low || parsed > high) return false;
  *value = parsed;
  return true;
}

// The seed shifts where the filler starts, so neighbouring seeds give different bytes of the same
// length. The text repeats every 41 bytes, its closing null left out, so seeds 1 and 42 give equal
// bodies.
std::vector<uint8_t> fillerBytes(size_t count, size_t seed) {
  static const char kFiller[] = "Lorem cache filler text for index tests. ";
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(kFiller[(i + seed) % (sizeof kFiller - 1)]);
  return bytes;
}

bool readFileBytes(const std::string& path, std::vector<uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  std::string text = content.str();
  bytes->assign(text.begin(), text.end());
  return true;
}

// Replaces every {n}, so a{n}/{n}.gif with 12 becomes a12/12.gif.
std::string replaceCounter(const std::string& text, int n) {
  std::string out = text;
  std::string number = std::to_string(n);
  for (size_t at = out.find("{n}"); at != std::string::npos; at = out.find("{n}", at + number.size())) {
    out.replace(at, 3, number);
  }
  return out;
}

// Holds what must last from one line to the next: the current version and the directory that body=
// paths start from. One reader therefore has to see all lines of a manifest, in order.
class ManifestReader {
 public:
  ManifestReader(const std::string& path, std::vector<CacheEntry>* entries, CacheOptions* options)
      : entries_(entries), options_(options) {
    // For tests/a.txt the base is tests, for a.txt it is the current directory. For /a.txt it is
    // empty, which still works because a slash is added before the file name.
    size_t slash = path.rfind('/');
    base_ = slash == std::string::npos ? "." : path.substr(0, slash);
  }

  bool readLine(const std::string& line, std::string* error) {
    std::vector<std::string> tokens;
    if (!splitLine(line, &tokens, error)) return false;
    // Blank lines and lines with only a comment yield no tokens and count as read.
    if (tokens.empty()) return true;
    const std::string& verb = tokens[0];
    if (verb == "entry") return readEntry(tokens, error);
    if (verb == "leftover") return readLeftover(tokens, error);
    if (verb == "folder" && tokens.size() == 2) {
      options_->folders.push_back(tokens[1]);
      return true;
    }
    if (verb == "set" && tokens.size() == 2 && tokens[1] == "bookkeeping=no") {
      options_->bookkeeping = false;
      return true;
    }
    long long version;
    if (verb == "set" && tokens.size() == 2 && tokens[1].compare(0, 8, "version=") == 0 &&
        parseInteger(tokens[1].substr(8), 0, 1000, &version)) {
      // Only entries and leftovers read after this line take the new version, and a version= field
      // of their own still overrides it.
      version_ = static_cast<uint32_t>(version);
      return true;
    }
    *error = "expected entry, leftover, folder, set bookkeeping=no or set version=N";
    return false;
  }

 private:
  bool readEntry(const std::vector<std::string>& tokens, std::string* error) {
    if (tokens.size() < 2) {
      *error = "entry without URL";
      return false;
    }
    CacheEntry entry;
    entry.url = tokens[1];
    entry.version = version_;
    long long repeat = 1;
    long long urlPad = 0;
    bool counted = false;
    for (size_t i = 2; i < tokens.size(); ++i) {
      Token t = splitToken(tokens[i]);
      if (!applyField(t, &entry, &repeat, &urlPad, &counted)) {
        *error = "bad field '" + tokens[i] + "'";
        return false;
      }
    }
    entry.url.append(static_cast<size_t>(urlPad), 'x');
    // The picture needs the type, which may come after image= on the line. It replaces a body set
    // by another field.
    if (entry.imageWidth && !makePicture(&entry)) {
      *error = "image= needs an entry of type image/gif or image/png";
      return false;
    }
    for (int n = 1; n <= repeat; ++n) {
      CacheEntry copy = entry;
      // A single entry keeps a literal {n} in its names; with repeat=3 the copies get 1, 2 and 3.
      if (repeat > 1) {
        copy.url = replaceCounter(entry.url, n);
        copy.file = replaceCounter(entry.file, n);
        copy.diskName = replaceCounter(entry.diskName, n);
        // Filler is made anew for each copy so that their contents differ; bodies from text= or
        // body= are the same in all copies.
        if (counted) copy.body = fillerBytes(entry.body.size(), static_cast<size_t>(n));
      }
      entries_->push_back(copy);
    }
    return true;
  }

  // The picture of an entry, its colours following from its URL.
  static bool makePicture(CacheEntry* entry) {
    // Mixes in the URL byte by byte, with unsigned arithmetic that wraps. This runs before {n} is
    // replaced, so all copies of a repeated entry share one picture.
    uint32_t seed = 2166136261u;
    for (unsigned char c : entry->url) seed = (seed ^ c) * 16777619u;
    return makeImage(entry->type, entry->imageWidth, entry->imageHeight, seed, &entry->body);
  }

  // leftover gap|slot URL [FIELD...]: the fields of the older record.
  bool readLeftover(const std::vector<std::string>& tokens, std::string* error) {
    if (tokens.size() < 3 || (tokens[1] != "gap" && tokens[1] != "slot")) {
      *error = "expected leftover gap|slot URL";
      return false;
    }
    Leftover leftover;
    leftover.slot = tokens[1] == "slot";
    leftover.entry.url = tokens[2];
    leftover.entry.version = version_;
    long long repeat = 1, urlPad = 0;
    bool counted = false;
    for (size_t i = 3; i < tokens.size(); ++i) {
      Token t = splitToken(tokens[i]);
      // A leftover is one record under the URL as written, so repeat= and urlpad= pass only with 1
      // and 0, the values that change nothing.
      if (!applyField(t, &leftover.entry, &repeat, &urlPad, &counted) || repeat != 1 || urlPad != 0) {
        *error = "bad field '" + tokens[i] + "'";
        return false;
      }
    }
    options_->leftovers.push_back(leftover);
    return true;
  }

  // Applies one field and returns false for an unknown key or a bad value. The repeat count, URL
  // padding and filler mark go out through pointers, since they steer how readEntry makes its
  // copies and are not stored in the entry. A field given twice keeps its last value.
  bool applyField(const Token& t, CacheEntry* entry, long long* repeat, long long* urlPad, bool* counted) {
    long long number = 0;
    if (!t.hasValue) {
      // The assignment is also the result: it sets the flag and returns true.
      if (t.key == "missing") return entry->missing = true;
      if (t.key == "incomplete") return entry->incomplete = true;
      return false;
    }
    const std::string& v = t.value;
    if (t.key == "file") {
      entry->file = v;
    } else if (t.key == "disk") {
      entry->diskName = v;
    } else if (t.key == "type") {
      entry->type = v;
    } else if (t.key == "encoding") {
      entry->encoding = v;
    } else if (t.key == "charset") {
      entry->charset = v;
    } else if (t.key == "modified") {
      return parseDate(v, &entry->modified);
    } else if (t.key == "accessed") {
      return parseDate(v, &entry->accessed);
    } else if (t.key == "expires") {
      return parseDate(v, &entry->expires);
    } else if (t.key == "size") {
      if (!parseInteger(v, INT32_MIN, UINT32_MAX, &number)) return false;
      // A negative size becomes the unsigned 32-bit number with the same bits, so size=-1 is
      // stored as 4294967295.
      entry->contentLength = number < 0 ? static_cast<int64_t>(static_cast<uint32_t>(number)) : number;
    } else if (t.key == "image") {
      unsigned width = 0, height = 0;
      char end = 0;
      // The %c catches trailing text: 10x20 converts two items, 10x20z three, and only two is
      // accepted. The limit of 4096 is the one makeImage has, so a picture can later fail only for
      // its type.
      if (sscanf(v.c_str(), "%ux%u%c", &width, &height, &end) != 2 || width == 0 || height == 0 || width > 4096 ||
          height > 4096) {
        return false;
      }
      entry->imageWidth = width;
      entry->imageHeight = height;
    } else if (t.key == "full") {
      if (!parseInteger(v, 0, UINT32_MAX, &number)) return false;
      entry->fullLength = number;
    } else if (t.key == "body") {
      return readFileBytes(base_ + "/" + v, &entry->body);
    } else if (t.key == "text") {
      entry->body.assign(v.begin(), v.end());
    } else if (t.key == "fill") {
      // At most 67,108,864 bytes.
      if (!parseInteger(v, 0, 1 << 26, &number)) return false;
      entry->body = fillerBytes(static_cast<size_t>(number), 0);
      *counted = true;
    } else if (t.key == "version") {
      if (!parseInteger(v, 0, 1000, &number)) return false;
      entry->version = static_cast<uint32_t>(number);
    } else if (t.key == "services") {
      entry->services = v;
    } else if (t.key == "post") {
      entry->post = true;
      entry->postData = v;
    } else if (t.key == "keylen" || t.key == "reclen" || t.key == "pad" || t.key == "urlpad" || t.key == "repeat") {
      bool isDelta = t.key == "keylen" || t.key == "reclen";
      // The two deltas may be negative, to make a stored length smaller or larger by up to 1000;
      // the others run from 0 to 100000.
      if (!parseInteger(v, isDelta ? -1000 : 0, isDelta ? 1000 : 100000, &number)) return false;
      if (t.key == "keylen") entry->keyLengthDelta = static_cast<int32_t>(number);
      if (t.key == "reclen") entry->recordLengthDelta = static_cast<int32_t>(number);
      if (t.key == "pad") entry->padding = static_cast<uint32_t>(number);
      if (t.key == "urlpad") *urlPad = number;
      if (t.key == "repeat") {
        // Zero passes the shared range but would make no entry at all.
        if (number < 1) return false;
        *repeat = number;
      }
    } else if (t.key == "overrun") {
      if (v.size() != 1 || !strchr("FABCITU", v[0])) return false;
      entry->overrun = v;
    } else {
      return false;
    }
    return true;
  }

  // Both belong to the caller and must outlive the reader.
  std::vector<CacheEntry>* entries_;
  CacheOptions* options_;
  std::string base_;
  uint32_t version_ = 3;  // of the entries that follow
};

}  // namespace

bool parseDate(const std::string& text, uint32_t* seconds) {
  long long number;
  // A plain number is tried first, so 2001 means 2001 seconds after the start of 1970, not a year.
  if (parseInteger(text, 0, UINT32_MAX, &number)) {
    *seconds = static_cast<uint32_t>(number);
    return true;
  }
  struct tm parts {};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int fields = sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &year, &month, &day, &hour, &minute, &second);
  // Three fields are a date at midnight, five add hours and minutes, six the seconds; an hour
  // without minutes gives four and is refused.
  if (fields != 3 && fields != 5 && fields != 6) return false;
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  // timegm reads the parts as UTC, so the result does not depend on the time zone of the machine:
  // 1970-01-02 gives 86400.
  time_t value = timegm(&parts);
  if (value < 0 || value > static_cast<time_t>(UINT32_MAX)) return false;
  *seconds = static_cast<uint32_t>(value);
  return true;
}

// Entries and options from the lines before a wrong one stay in the caller's objects, so on false
// these hold only part of the manifest.
bool readManifest(const std::string& path, std::vector<CacheEntry>* entries, CacheOptions* options) {
  std::ifstream in(path);
  if (!in) {
    fprintf(stderr, "cachebuild: cannot read %s\n", path.c_str());
    return false;
  }
  ManifestReader reader(path, entries, options);
  std::string line;
  // Blank and comment lines are counted too, so the number in a message matches the line in an
  // editor.
  for (int number = 1; std::getline(in, line); ++number) {
    std::string error;
    if (!reader.readLine(line, &error)) {
      fprintf(stderr, "%s:%d: %s\n", path.c_str(), number, error.c_str());
      return false;
    }
  }
  return true;
}
