/*
 * Splits a byte string into its gzip members, using what zlib leaves unread to find where the next
 * one starts.
 */
#include "gzip_members.h"

#include <zlib.h>

std::vector<std::string> gzipMembersOf(const std::string& bytes) {
  std::vector<std::string> members;
  size_t offset = 0;
  while (offset < bytes.size()) {
    z_stream stream = {};
    if (inflateInit2(&stream, 15 + 16) != Z_OK) return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + offset));
    stream.avail_in = static_cast<uInt>(bytes.size() - offset);
    std::string member;
    int result;
    do {
      char out[4096];
      stream.next_out = reinterpret_cast<Bytef*>(out);
      stream.avail_out = sizeof out;
      result = inflate(&stream, Z_NO_FLUSH);
      member.append(out, sizeof out - stream.avail_out);
    } while (result == Z_OK);
    // Of 100 bytes with 40 unread, the next member starts at 60.
    offset = bytes.size() - stream.avail_in;
    inflateEnd(&stream);
    // A cut or damaged member discards those read before it.
    if (result != Z_STREAM_END) return {};
    members.push_back(member);
  }
  return members;
}
