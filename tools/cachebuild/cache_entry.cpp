#include "cache_entry.h"

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/md5.h"
#include "db185.h"
#include "leftovers.h"

namespace {

// Low byte first whatever the host's byte order: 300 becomes 2C 01 00 00.
void put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Overwrites four bytes that must already exist; used for sizes known only once the rest is
// written.
void set32(std::vector<uint8_t>& out, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A string field: its length counting the NUL, then the bytes; an absent
// (empty) text is a length of 0 and no bytes.
size_t putText(std::vector<uint8_t>& out, const std::string& text) {
  // The result is the offset of the length, not of the text, so that encodeIndexRecord can later
  // falsify that length. "text/css" stores 9 and takes 13 bytes in all.
  size_t at = out.size();
  if (text.empty()) {
    put32(out, 0);
    return at;
  }
  put32(out, static_cast<uint32_t>(text.size() + 1));
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
  return at;
}

bool isHttps(const std::string& url) { return strncasecmp(url.c_str(), "https:", 6) == 0; }

// A plausible DER certificate: a SEQUENCE of the right length whose bytes
// are deterministic for the host.
std::vector<uint8_t> serverCertificate(const std::string& url) {
  // 0x30 opens a SEQUENCE, 0x82 says that two length bytes follow, and 0x012C is 300. The loop
  // below therefore fills up to 0x130 (304) bytes: the 4 of the header and 300 of content.
  std::vector<uint8_t> der = {0x30, 0x82, 0x01, 0x2c};
  uint8_t seed[16];
  // The digest covers the whole URL, so two pages of one host get different bytes.
  md5Digest(url.data(), url.size(), seed);
  while (der.size() < 0x130) der.push_back(seed[der.size() % 16] ^ static_cast<uint8_t>(der.size()));
  return der;
}

// The SSL status of a version-5 record: the cipher and the server's
// certificate in one blob, deterministic for the URL.
std::vector<uint8_t> sslStatus(const std::string& url) {
  std::vector<uint8_t> status = {'R', 'C', '4', '-', '1', '2', '8', 0};
  std::vector<uint8_t> certificate = serverCertificate(url);
  status.insert(status.end(), certificate.begin(), certificate.end());
  return status;
}

// The URL's suffix: its dot and up to `letters` letters or digits.
std::string urlSuffix(const std::string& url, size_t letters) {
  // The query and fragment go first, so that a dot or slash in them is not mistaken for part of
  // the file name.
  size_t end = url.find_first_of("?#");
  std::string path = url.substr(0, end);
  size_t slash = path.find_last_of("/\\");
  std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = leaf.rfind('.');
  if (dot == std::string::npos || dot + 1 == leaf.size()) return "";
  std::string suffix = ".";
  // The size includes the dot, so "<=" allows exactly `letters` characters after it:
  // "animals.html" gives ".htm" for 3 and ".html" for 5.
  for (size_t i = dot + 1; i < leaf.size() && suffix.size() <= letters; ++i) {
    char c = leaf[i];
    if (!isalnum(static_cast<unsigned char>(c))) break;
    suffix.push_back(c);
  }
  return suffix.size() > 1 ? suffix : "";
}

std::string upperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return text;
}

// The fallback when the URL has no usable suffix. The whole type must match, ignoring case; an
// unknown one gives an empty suffix.
std::string typeSuffix(const std::string& type) {
  static const struct {
    const char* type;
    const char* suffix;
  } kSuffixes[] = {{"text/html", ".HTM"},
                   {"image/gif", ".GIF"},
                   {"image/jpeg", ".JPG"},
                   {"image/png", ".PNG"},
                   {"text/plain", ".TXT"},
                   {"text/css", ".CSS"},
                   {"application/x-javascript", ".JS"}};
  for (const auto& s : kSuffixes) {
    if (strcasecmp(type.c_str(), s.type) == 0) return s.suffix;
  }
  return "";
}

// Seven base-32 digits of a bijective scramble of the counter, so the names
// look like the browser's and never collide.
std::string cacheFileName(uint64_t counter, const CacheEntry& entry) {
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  // Seven digits of 5 bits make 35 bits. The multiplier is odd, so multiplying modulo 2^35 maps
  // different counters below that limit to different values. Counter 1 gives 2654435761, whose
  // digits are 2F3EUDH, and the name starts "M2F3EUDH".
  uint64_t value = (counter * 2654435761u) & ((uint64_t{1} << 35) - 1);
  std::string name = "M";
  for (int i = 6; i >= 0; --i) name.push_back(kDigits[(value >> (5 * i)) & 31]);
  std::string suffix = upperCase(urlSuffix(entry.url, 3));
  return name + (suffix.empty() ? typeSuffix(entry.type) : suffix);
}

// The Unix browser's names: a subfolder, then "cache", eight hex digits
// that look like a time, seven of the counter, and the URL's own suffix.
std::string unixCacheFileName(uint64_t counter, const CacheEntry& entry) {
  char name[40];
  uint32_t stamp = 0x33000000u + static_cast<uint32_t>(counter * 7919u);
  // Counter 1 gives "01/cache33001EEF0000001"; the folder number wraps at 32, so counter 33 lands
  // in "01" again. The 23 characters fit the buffer with room to spare.
  snprintf(name, sizeof name, "%02X/cache%08X%07X", static_cast<unsigned>(counter % 32), stamp,
           static_cast<unsigned>(counter & 0xFFFFFFF));
  std::string suffix = urlSuffix(entry.url, 5);
  return name + (suffix.empty() ? lowerCase(typeSuffix(entry.type)) : suffix);
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) {
    fprintf(stderr, "cachebuild: cannot write %s: %s\n", path.c_str(), strerror(errno));
    return false;
  }
  bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may reach the disk only here, so a full disk can show up as a failed close.
  if (fclose(f) != 0) ok = false;
  if (!ok) fprintf(stderr, "cachebuild: cannot write %s\n", path.c_str());
  return ok;
}

// Makes each parent in turn: "a/b/c" makes "a", "a/b" and "a/b/c". A folder that already exists is
// no error, and the empty piece before a leading slash is skipped.
bool makeFolders(const std::string& path) {
  std::string partial;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (!partial.empty() && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
        fprintf(stderr, "cachebuild: cannot make %s: %s\n", partial.c_str(), strerror(errno));
        return false;
      }
    }
    if (i < path.size()) partial.push_back(path[i]);
  }
  return true;
}

// Index file names are relative to the cache directory and may use
// backslashes.
std::string diskPath(const std::string& directory, const std::string& name) {
  std::string relative = name;
  for (char& c : relative) {
    if (c == '\\') c = '/';
  }
  return directory + "/" + relative;
}

// Names from a manifest stay inside the cache directory: no absolute path,
// no drive, no ".." component.
bool staysInside(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    // Only a whole component counts: "a/../b" is refused, "a..b" is allowed. Both kinds of slash
    // separate, because diskPath turns backslashes into slashes afterwards.
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

// The key and data are taken by value because a DBT needs pointers to writable bytes.
bool putPair(DB* db, std::vector<uint8_t> key, std::vector<uint8_t> data, const std::string& what) {
  DBT keyThing{key.data(), key.size()};
  DBT dataThing{data.data(), data.size()};
  // With R_NOOVERWRITE the result is 1 for a key already present, which keeps the first record,
  // and -1 for an error described by errno.
  int result = db->put(db, &keyThing, &dataThing, R_NOOVERWRITE);
  if (result == 1) {
    fprintf(stderr, "cachebuild: duplicate key for %s (give one of them post=...)\n", what.c_str());
    return false;
  }
  if (result != 0) {
    fprintf(stderr, "cachebuild: cannot store %s: %s\n", what.c_str(), strerror(errno));
    return false;
  }
  return true;
}

std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::vector<uint8_t> counterBytes(uint32_t value) {
  std::vector<uint8_t> out;
  put32(out, value);
  return out;
}

}  // namespace

std::vector<uint8_t> encodeIndexKey(const CacheEntry& entry) {
  std::vector<uint8_t> key;
  put32(key, 0);
  put32(key, static_cast<uint32_t>(entry.url.size() + 1));
  key.insert(key.end(), entry.url.begin(), entry.url.end());
  key.push_back(0);
  if (entry.post) {
    put32(key, 16);
    uint8_t digest[16];
    // The digest of the posted data tells apart several posts to one URL; without it their keys
    // would be equal and putPair would refuse the second.
    md5Digest(entry.postData.data(), entry.postData.size(), digest);
    key.insert(key.end(), digest, digest + 16);
  } else {
    put32(key, 0);
  }
  // The stated size counts its own four bytes. The delta alters only this number, not the bytes
  // that follow; the sum is 64-bit so that a negative delta works.
  set32(key, 0, static_cast<uint32_t>(static_cast<int64_t>(key.size()) + entry.keyLengthDelta));
  return key;
}

std::vector<uint8_t> encodeIndexRecord(const CacheEntry& entry) {
  bool secure = isHttps(entry.url);
  uint32_t contentLength =
      static_cast<uint32_t>(entry.contentLength >= 0 ? entry.contentLength : static_cast<int64_t>(entry.body.size()));
  std::vector<uint8_t> record;
  put32(record, 0);  // total size, set below
  put32(record, entry.version);
  put32(record, entry.modified);
  put32(record, entry.accessed);
  put32(record, entry.expires);
  put32(record, contentLength);
  record.push_back(0);            // not a netsite server
  put32(record, entry.accessed);  // lock date
  size_t fileField = putText(record, entry.file);
  put32(record, 0);               // always 0
  record.push_back(1);            // the name is relative to the cache directory
  put32(record, secure ? 1 : 0);  // security on
  // Versions 3 and 4 keep the key sizes, the cipher and the server's
  // certificate; version 5 keeps one SSL status blob in their place.
  size_t cipherField = 0, certificateField = 0, statusField = 0;
  if (entry.version >= 5) {
    statusField = record.size();
    std::vector<uint8_t> status = secure ? sslStatus(entry.url) : std::vector<uint8_t>();
    put32(record, static_cast<uint32_t>(status.size()));
    record.insert(record.end(), status.begin(), status.end());
  } else {
    put32(record, secure ? 128 : 0);  // key size
    put32(record, secure ? 128 : 0);  // key secret size
    cipherField = putText(record, secure ? "RC4-128" : "");
    certificateField = record.size();
    std::vector<uint8_t> certificate = secure ? serverCertificate(entry.url) : std::vector<uint8_t>();
    put32(record, static_cast<uint32_t>(certificate.size()));
    record.insert(record.end(), certificate.begin(), certificate.end());
  }
  put32(record, entry.post ? 1 : 0);  // method
  std::string postHeaders;
  if (entry.post) {
    postHeaders =
        "Content-type: application/x-www-form-urlencoded\r\nContent-length: " + std::to_string(entry.postData.size()) +
        "\r\n";
  }
  size_t postHeadersField = putText(record, postHeaders);
  size_t typeField = putText(record, entry.type);
  putText(record, entry.encoding);
  putText(record, entry.charset);
  record.push_back(entry.incomplete ? 1 : 0);
  put32(record, entry.fullLength >= 0 ? static_cast<uint32_t>(entry.fullLength) : contentLength);
  size_t servicesField = entry.version >= 4 ? putText(record, entry.services) : 0;
  record.insert(record.end(), entry.padding, 0);

  const std::pair<const char*, size_t> kFields[] = {
      {"F", fileField},   {"A", cipherField}, {"B", certificateField}, {"C", postHeadersField},
      {"I", statusField}, {"T", typeField},   {"U", servicesField},
  };
  for (const auto& [name, field] : kFields) {
    if (entry.overrun == name && field) {
      set32(record, field, static_cast<uint32_t>(record.size() - (field + 4) + 1));
    }
  }
  set32(record, 0, static_cast<uint32_t>(static_cast<int64_t>(record.size()) + entry.recordLengthDelta));
  return record;
}

void assignCacheFileNames(std::vector<CacheEntry>& entries, bool unixLayout) {
  uint64_t counter = 0;
  for (CacheEntry& entry : entries) {
    // Counts entries that already have a name too, so naming one by hand leaves the generated
    // names of the others unchanged.
    ++counter;
    if (entry.file.empty()) entry.file = unixLayout ? unixCacheFileName(counter, entry) : cacheFileName(counter, entry);
  }
}

const char* indexFileName(const CacheOptions& options) { return options.unixLayout ? "index.db" : "FAT.DB"; }

bool writeCache(const std::vector<CacheEntry>& entries, const CacheOptions& options, const std::string& directory) {
  if (!makeFolders(directory)) return false;
  for (const std::string& folder : options.folders) {
    if (!staysInside(folder)) {
      fprintf(stderr, "cachebuild: folder %s would lie outside the cache directory\n", folder.c_str());
      return false;
    }
    if (!makeFolders(diskPath(directory, folder))) return false;
  }
  std::string indexPath = directory + "/" + indexFileName(options);
  unlink(indexPath.c_str());
  // The browser's settings: 4096-byte buckets, the default hash, fill factor
  // and element count, pages in the byte order of the machine it ran on
  // (little-endian on Windows).
  HASHINFO info{};
  info.bsize = 4096;
  info.cachesize = options.cacheSize;
  info.lorder = options.bigEndian ? kBigEndian : kLittleEndian;
  DB* db = dbopen(indexPath.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644, DB_HASH, &info);
  if (!db) {
    fprintf(stderr, "cachebuild: cannot create %s: %s\n", indexPath.c_str(), strerror(errno));
    return false;
  }
  bool ok = true;
  uint64_t totalSize = 0;
  for (const CacheEntry& entry : entries) {
    if (!putPair(db, encodeIndexKey(entry), encodeIndexRecord(entry), entry.url)) {
      ok = false;
      break;
    }
    totalSize += entry.body.size();
    if (entry.missing) continue;
    const std::string& name = entry.diskName.empty() ? entry.file : entry.diskName;
    if (!staysInside(name)) {
      fprintf(stderr, "cachebuild: file %s of %s would lie outside the cache directory\n", name.c_str(),
              entry.url.c_str());
      ok = false;
      break;
    }
    std::string path = diskPath(directory, name);
    size_t slash = path.rfind('/');
    if (!makeFolders(path.substr(0, slash)) || !writeFile(path, entry.body)) {
      ok = false;
      break;
    }
  }
  if (ok && options.bookkeeping) {
    std::string name = "Navigator Disk Cache";
    std::vector<uint8_t> nameBytes = bytesOf(name);
    nameBytes.push_back(0);
    ok = putPair(db, bytesOf("INT_DiskCacheSize"), counterBytes(static_cast<uint32_t>(totalSize)),
                 "INT_DiskCacheSize") &&
         putPair(db, bytesOf("INT_DiskCacheNumber"), counterBytes(static_cast<uint32_t>(entries.size())),
                 "INT_DiskCacheNumber") &&
         putPair(db, bytesOf("INT_ExternalCacheNameString"), nameBytes, "INT_ExternalCacheNameString");
  }
  if (db->close(db) != 0) {
    fprintf(stderr, "cachebuild: cannot close %s: %s\n", indexPath.c_str(), strerror(errno));
    ok = false;
  }
  return ok && writeLeftovers(indexPath, options.leftovers, info.bsize, options.bigEndian);
}
