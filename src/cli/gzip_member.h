#pragma once
#include <stdint.h>
#include <zlib.h>

class ByteBuffer;

// Compresses texts into gzip members, each a complete gzip stream of its
// own, so that a reader may start at any member's offset (web archives
// compress each record so). One compressor per thread.
class GzipMember {
 public:
  struct Piece {
    const void* bytes;
    int32_t count;
  };

  GzipMember() = default;
  ~GzipMember();
  GzipMember(const GzipMember&) = delete;
  GzipMember& operator=(const GzipMember&) = delete;

  // False when zlib could not be set up (no memory).
  bool init();
  // One member of the pieces, one after the other, appended to `out`; false
  // when there was no memory for it. `fast` for bytes that are compressed
  // already, which the default level would spend its time on for nothing.
  bool compress(const Piece* pieces, int32_t count, ByteBuffer& out, bool fast = false);

 private:
  z_stream stream_ = {};
  bool ready_ = false;
  bool fast_ = false;
};
