#pragma once
#include <stdint.h>
#include <zlib.h>

namespace platform {
struct File;
}

// A file of gzip members, one after the other: each member a complete gzip
// stream of its own, so that a reader may start at any member's offset (web
// archives compress each record so). Output is gathered in a block and
// written when the block is full.
class GzipMembers {
 public:
  GzipMembers() = default;
  ~GzipMembers();
  GzipMembers(const GzipMembers&) = delete;
  GzipMembers& operator=(const GzipMembers&) = delete;

  // Creates (or truncates) the file; false when it cannot be written or no
  // memory could be had.
  bool create(const char* path);
  // Bytes of the member under way, which the first write begins.
  bool write(const void* bytes, int32_t count);
  // Ends the member under way.
  bool endMember();
  // Writes what is left and closes the file; false when any write failed.
  bool close();

 private:
  bool deflateInto(const void* bytes, int32_t count, int flush);
  bool flushBlock();

  platform::File* file_ = nullptr;
  z_stream stream_ = {};
  bool streamReady_ = false;
  bool inMember_ = false;
  bool failed_ = false;
  uint8_t* block_ = nullptr;
  uint32_t used_ = 0;
};
