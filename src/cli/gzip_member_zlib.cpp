#include <zlib.h>

#include <new>

#include "base/byte_buffer.h"
#include "cli/gzip_member.h"

namespace {

// The window size as zlib takes it: 15 bits, plus 16 for a gzip wrapper.
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kMemoryLevel = 8;

}  // namespace

struct GzipMember::Compressor {
  z_stream stream;
  bool fast;
};

GzipMember::~GzipMember() {
  if (compressor_) deflateEnd(&compressor_->stream);
  delete compressor_;
}

bool GzipMember::init() {
  if (compressor_) return true;
  Compressor* made = new (std::nothrow) Compressor{};
  if (!made) return false;
  // The level gzip itself uses by default.
  if (deflateInit2(&made->stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    delete made;
    return false;
  }
  compressor_ = made;
  return true;
}

bool GzipMember::compress(const Piece* pieces, int32_t count, ByteBuffer& out, bool fast) {
  if (!compressor_ || deflateReset(&compressor_->stream) != Z_OK) return false;
  z_stream& stream = compressor_->stream;
  // Before any input, a new level applies to the whole member.
  if (fast != compressor_->fast) {
    if (deflateParams(&stream, fast ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    compressor_->fast = fast;
  }
  uLong total = 0;
  for (int32_t i = 0; i < count; ++i) total += static_cast<uLong>(pieces[i].count);
  // Room for the whole member at once: deflateBound is what zlib can need
  // at worst for that many bytes.
  uLong bound = deflateBound(&stream, total);
  if (bound > static_cast<uLong>(INT32_MAX)) return false;
  char* room = out.reserve(static_cast<int32_t>(bound));
  if (!room) return false;
  stream.next_out = reinterpret_cast<Bytef*>(room);
  stream.avail_out = static_cast<uInt>(bound);
  for (int32_t i = 0; i < count; ++i) {
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(pieces[i].bytes));
    stream.avail_in = static_cast<uInt>(pieces[i].count);
    bool last = i + 1 == count;
    int result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
    // Z_BUF_ERROR: an empty piece, nothing to do.
    if (last ? result != Z_STREAM_END : result != Z_OK && result != Z_BUF_ERROR) return false;
  }
  if (count == 0 && deflate(&stream, Z_FINISH) != Z_STREAM_END) return false;
  out.commit(static_cast<int32_t>(bound - stream.avail_out));
  return true;
}
