#include "images.h"

#include <strings.h>

namespace {

constexpr uint32_t kLargestSide = 4096;

// The palette index of a pixel: diagonal bands of four colours.
uint8_t pixelAt(uint32_t x, uint32_t y) { return static_cast<uint8_t>(((x + y) / 4) % 4); }

void colourOf(uint32_t seed, uint8_t index, uint8_t rgb[3]) {
  uint32_t mixed = (seed + index * 0x9E3779B9u) * 2654435761u;
  for (int i = 0; i < 3; ++i) rgb[i] = static_cast<uint8_t>(mixed >> (8 * i + 5));
}

void put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void putBig32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// GIF89a with a palette of 128 colours and LZW codes of 8 bits that never
// grow: a clear code before every 125 pixels keeps the code table from
// reaching 256 entries, so every pixel is one byte-wide code.
void writeGif(uint32_t width, uint32_t height, uint32_t seed, std::vector<uint8_t>& out) {
  const char kSignature[] = "GIF89a";
  out.insert(out.end(), kSignature, kSignature + 6);
  put16(out, width);
  put16(out, height);
  out.push_back(0xF6);  // a global palette of 2^(6+1) colours, 7-bit colour resolution
  out.push_back(0);     // background
  out.push_back(0);     // no aspect ratio
  for (int i = 0; i < 128; ++i) {
    uint8_t rgb[3];
    colourOf(seed, static_cast<uint8_t>(i), rgb);
    out.insert(out.end(), rgb, rgb + 3);
  }
  out.push_back(0x2C);  // the image descriptor
  put16(out, 0);
  put16(out, 0);
  put16(out, width);
  put16(out, height);
  out.push_back(0);  // no local palette, not interlaced
  constexpr uint8_t kMinimumCodeSize = 7;
  constexpr uint8_t kClear = 1 << kMinimumCodeSize, kEnd = kClear + 1;
  out.push_back(kMinimumCodeSize);
  std::vector<uint8_t> codes;
  uint32_t sinceClear = 125;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      if (sinceClear == 125) {
        codes.push_back(kClear);
        sinceClear = 0;
      }
      codes.push_back(pixelAt(x, y));
      ++sinceClear;
    }
  }
  codes.push_back(kEnd);
  for (size_t at = 0; at < codes.size(); at += 255) {
    size_t count = codes.size() - at < 255 ? codes.size() - at : 255;
    out.push_back(static_cast<uint8_t>(count));
    out.insert(out.end(), codes.begin() + static_cast<long>(at), codes.begin() + static_cast<long>(at + count));
  }
  out.push_back(0);     // no more data blocks
  out.push_back(0x3B);  // the trailer
}

uint32_t crc32Of(const uint8_t* bytes, size_t count, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < count; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  putBig32(out, static_cast<uint32_t>(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBig32(out, crc32Of(out.data() + start, out.size() - start));
}

// PNG with a palette of four colours, one byte per pixel, its rows in
// stored (uncompressed) deflate blocks.
void writePng(uint32_t width, uint32_t height, uint32_t seed, std::vector<uint8_t>& out) {
  const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.insert(out.end(), kSignature, kSignature + 8);
  std::vector<uint8_t> header;
  putBig32(header, width);
  putBig32(header, height);
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit palette indices
  putChunk(out, "IHDR", header);
  std::vector<uint8_t> palette;
  for (int i = 0; i < 4; ++i) {
    uint8_t rgb[3];
    colourOf(seed, static_cast<uint8_t>(i), rgb);
    palette.insert(palette.end(), rgb, rgb + 3);
  }
  putChunk(out, "PLTE", palette);
  std::vector<uint8_t> raw;
  for (uint32_t y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (uint32_t x = 0; x < width; ++x) raw.push_back(pixelAt(x, y));
  }
  std::vector<uint8_t> zlib = {0x78, 0x01};
  for (size_t at = 0; at < raw.size(); at += 65535) {
    size_t count = raw.size() - at < 65535 ? raw.size() - at : 65535;
    zlib.push_back(at + count == raw.size() ? 1 : 0);
    put16(zlib, static_cast<uint32_t>(count));
    put16(zlib, static_cast<uint32_t>(~count & 0xFFFF));
    zlib.insert(zlib.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + count));
  }
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  putBig32(zlib, b << 16 | a);
  putChunk(out, "IDAT", zlib);
  putChunk(out, "IEND", {});
}

}  // namespace

bool makeImage(const std::string& type, uint32_t width, uint32_t height, uint32_t seed, std::vector<uint8_t>* image) {
  if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) return false;
  image->clear();
  if (strcasecmp(type.c_str(), "image/gif") == 0) {
    writeGif(width, height, seed, *image);
  } else if (strcasecmp(type.c_str(), "image/png") == 0) {
    writePng(width, height, seed, *image);
  } else {
    return false;
  }
  return true;
}
