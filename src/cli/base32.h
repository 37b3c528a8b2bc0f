#pragma once
#include <stddef.h>
#include <stdint.h>

// Base 32 of RFC 4648 (A-Z, 2-7), with its "=" padding: web archives write
// their SHA-1 digests so, 20 bytes in 32 letters. `out` holds
// base32Size(count) bytes and a NUL.
constexpr size_t base32Size(size_t count) { return (count + 4) / 5 * 8; }
void encodeBase32(const uint8_t* bytes, size_t count, char* out);
