#include <libdeflate.h>
#include <string.h>

#include <new>

#include "base/byte_buffer.h"
#include "cli/gzip_member.h"

namespace {

// The level gzip itself uses by default, and the fastest.
constexpr int kDefaultLevel = 6;
constexpr int kFastLevel = 1;

}  // namespace

// libdeflate takes the text whole: the pieces are joined first.
struct GzipMember::Compressor {
  libdeflate_compressor* normal;
  libdeflate_compressor* fast;
  ByteBuffer joined;
};

GzipMember::~GzipMember() {
  if (!compressor_) return;
  libdeflate_free_compressor(compressor_->normal);
  libdeflate_free_compressor(compressor_->fast);
  delete compressor_;
}

bool GzipMember::init() {
  if (compressor_) return true;
  Compressor* made = new (std::nothrow) Compressor;
  if (!made) return false;
  made->normal = libdeflate_alloc_compressor(kDefaultLevel);
  made->fast = libdeflate_alloc_compressor(kFastLevel);
  if (!made->normal || !made->fast) {
    libdeflate_free_compressor(made->normal);
    libdeflate_free_compressor(made->fast);
    delete made;
    return false;
  }
  compressor_ = made;
  return true;
}

bool GzipMember::compress(const Piece* pieces, int32_t count, ByteBuffer& out, bool fast) {
  if (!compressor_) return false;
  ByteBuffer& joined = compressor_->joined;
  joined.clear();
  for (int32_t i = 0; i < count; ++i) joined.append(pieces[i].bytes, pieces[i].count);
  if (joined.failed()) {
    joined.release();
    return false;
  }
  libdeflate_compressor* compressor = fast ? compressor_->fast : compressor_->normal;
  size_t size = static_cast<size_t>(joined.size());
  size_t bound = libdeflate_gzip_compress_bound(compressor, size);
  if (bound > static_cast<size_t>(INT32_MAX)) return false;
  char* room = out.reserve(static_cast<int32_t>(bound));
  if (!room) return false;
  // An empty text still has its place for the compressor to read.
  static const char kNothing = 0;
  size_t written = libdeflate_gzip_compress(compressor, size ? joined.data() : &kNothing, size, room, bound);
  if (written == 0) return false;
  out.commit(static_cast<int32_t>(written));
  // A large record's buffer is not kept for the small ones after it.
  if (joined.size() > (4 << 20)) joined.release();
  return true;
}
