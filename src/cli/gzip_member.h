#pragma once
#include <stdint.h>

class ByteBuffer;

// Compresses texts into gzip members, each a complete gzip stream of its
// own, so that a reader may start at any member's offset (web archives
// compress each record so). One compressor per thread. Built on libdeflate
// where the build has it (it compresses a whole text at once, about twice
// as fast as zlib at the same level), else on zlib.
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

  // False when the compressor could not be set up (no memory).
  bool init();
  // One member of the pieces, one after the other, appended to `out`; false
  // when there was no memory for it. `fast` for bytes that are compressed
  // already, which the default level would spend its time on for nothing.
  bool compress(const Piece* pieces, int32_t count, ByteBuffer& out, bool fast = false);

 private:
  struct Compressor;
  Compressor* compressor_ = nullptr;
};
