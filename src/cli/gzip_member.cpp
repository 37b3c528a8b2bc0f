#include "cli/gzip_member.h"

#include "base/byte_buffer.h"

namespace {

// The window size as zlib takes it: 15 bits, plus 16 for a gzip wrapper.
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kMemoryLevel = 8;

}  // namespace

GzipMember::~GzipMember() {
  if (ready_) deflateEnd(&stream_);
}

bool GzipMember::init() {
  // The level gzip itself uses by default.
  ready_ = deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel,
                        Z_DEFAULT_STRATEGY) == Z_OK;
  return ready_;
}

bool GzipMember::compress(const Piece* pieces, int32_t count, ByteBuffer& out, bool fast) {
  if (!ready_ || deflateReset(&stream_) != Z_OK) return false;
  // Before any input, a new level applies to the whole member.
  if (fast != fast_) {
    if (deflateParams(&stream_, fast ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    fast_ = fast;
  }
  uLong total = 0;
  for (int32_t i = 0; i < count; ++i) total += static_cast<uLong>(pieces[i].count);
  // Room for the whole member at once: deflateBound is what zlib can need
  // at worst for that many bytes.
  uLong bound = deflateBound(&stream_, total);
  if (bound > static_cast<uLong>(INT32_MAX)) return false;
  char* room = out.reserve(static_cast<int32_t>(bound));
  if (!room) return false;
  stream_.next_out = reinterpret_cast<Bytef*>(room);
  stream_.avail_out = static_cast<uInt>(bound);
  for (int32_t i = 0; i < count; ++i) {
    stream_.next_in = static_cast<Bytef*>(const_cast<void*>(pieces[i].bytes));
    stream_.avail_in = static_cast<uInt>(pieces[i].count);
    bool last = i + 1 == count;
    int result = deflate(&stream_, last ? Z_FINISH : Z_NO_FLUSH);
    // Z_BUF_ERROR: an empty piece, nothing to do.
    if (last ? result != Z_STREAM_END : result != Z_OK && result != Z_BUF_ERROR) return false;
  }
  if (count == 0 && deflate(&stream_, Z_FINISH) != Z_STREAM_END) return false;
  out.commit(static_cast<int32_t>(bound - stream_.avail_out));
  return true;
}
