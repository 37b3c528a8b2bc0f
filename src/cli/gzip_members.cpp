/*
 * Deflates bytes into one fixed block, which goes to the file when it is full, and resets a single
 * zlib stream for each member. The calls run create(), then write() and endMember() for each
 * member, then close(), which writes the rest of the block; the destructor releases what is held
 * without writing it. A failed write or deflate sets `failed_`, and from then on write() and
 * endMember() return false.
 */
#include "cli/gzip_members.h"

#include <new>

#include "platform/platform.h"

namespace {

constexpr uint32_t kBlockSize = 1 << 18;
// The window size as zlib takes it: 15 bits, plus 16 for a gzip wrapper.
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kMemoryLevel = 8;

}  // namespace

GzipMembers::~GzipMembers() {
  if (streamReady_) deflateEnd(&stream_);
  if (file_) platform::closeFile(file_);
  delete[] block_;
}

bool GzipMembers::create(const char* path) {
  block_ = new (std::nothrow) uint8_t[kBlockSize];
  if (!block_) return false;
  // The level gzip itself uses by default.
  if (deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    return false;
  }
  streamReady_ = true;
  file_ = platform::createForWriting(path);
  return file_ != nullptr;
}

bool GzipMembers::flushBlock() {
  if (used_ && !failed_) {
    failed_ = platform::writeFile(file_, block_, static_cast<int32_t>(used_)) != static_cast<int32_t>(used_);
  }
  used_ = 0;
  return !failed_;
}

bool GzipMembers::deflateInto(const void* bytes, int32_t count, int flush) {
  stream_.next_in = static_cast<Bytef*>(const_cast<void*>(bytes));
  stream_.avail_in = static_cast<uInt>(count);
  for (;;) {
    // Emptying a full block first means deflate always gets output room. With Z_FINISH the loop
    // goes round until zlib reports the end of the stream, however many blocks that takes.
    if (used_ == kBlockSize && !flushBlock()) return false;
    stream_.next_out = block_ + used_;
    stream_.avail_out = kBlockSize - used_;
    int result = deflate(&stream_, flush);
    used_ = kBlockSize - stream_.avail_out;
    if (result == Z_STREAM_END) return true;
    if (result != Z_OK && result != Z_BUF_ERROR) return !(failed_ = true);
    // Done once zlib took every byte and had room to spare for its output.
    if (flush == Z_NO_FLUSH && stream_.avail_in == 0 && stream_.avail_out != 0) return true;
  }
}

bool GzipMembers::write(const void* bytes, int32_t count) {
  if (failed_ || !file_) return false;
  if (!inMember_) {
    if (deflateReset(&stream_) != Z_OK) return !(failed_ = true);
    inMember_ = true;
  }
  return count <= 0 || deflateInto(bytes, count, Z_NO_FLUSH);
}

bool GzipMembers::endMember() {
  if (failed_ || !file_) return false;
  // A member without any bytes is still begun here, so that it becomes a complete, empty gzip
  // stream.
  if (!inMember_ && !write(nullptr, 0)) return false;
  inMember_ = false;
  return deflateInto(nullptr, 0, Z_FINISH);
}

bool GzipMembers::close() {
  if (!file_) return false;
  // Only the block is written here: a member under way must have been ended before, or its stream
  // stays incomplete.
  bool written = flushBlock();
  bool closed = platform::closeFile(file_);
  file_ = nullptr;
  return written && closed;
}
