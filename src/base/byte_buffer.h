#pragma once
#include <stdint.h>
#include <string.h>

#include "base/grown_array.h"

// A growable run of bytes that a record is put together in. A failed
// growth is remembered: the appends after it do nothing, and `failed` says
// so once at the end.
class ByteBuffer {
 public:
  ByteBuffer() = default;
  ~ByteBuffer() { delete[] bytes_; }
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;

  const char* data() const { return bytes_; }
  char* data() { return bytes_; }
  int32_t size() const { return size_; }
  bool failed() const { return failed_; }
  void clear() { size_ = 0; }
  // Empty, with its memory given back and a failure forgotten.
  void release() {
    delete[] bytes_;
    bytes_ = nullptr;
    size_ = capacity_ = 0;
    failed_ = false;
  }

  // Room for `count` more bytes behind the used ones, or null.
  char* reserve(int32_t count) {
    if (failed_ || count > INT32_MAX - size_ || !growArray(&bytes_, size_, &capacity_, size_ + count)) {
      failed_ = true;
      return nullptr;
    }
    return bytes_ + size_;
  }
  void commit(int32_t count) { size_ += count; }

  void append(const void* bytes, int32_t count) {
    if (count <= 0) return;
    char* room = reserve(count);
    if (!room) return;
    memcpy(room, bytes, static_cast<size_t>(count));
    size_ += count;
  }
  void append(const char* text) { append(text, static_cast<int32_t>(strlen(text))); }
  void append(char c) { append(&c, 1); }

 private:
  char* bytes_ = nullptr;
  int32_t size_ = 0;
  int32_t capacity_ = 0;
  bool failed_ = false;
};
