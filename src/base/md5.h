#pragma once
#include <stddef.h>
#include <stdint.h>

// MD5 (RFC 1321), for the console tool's checksums of cache files and for
// the cache builder, which keys a POST entry by the digest of its posted
// data as the browser does.

// The state before the first block.
void md5Start(uint32_t state[4]);

// Folds one 64-byte block of the message into the state.
void md5Block(uint32_t state[4], const uint8_t block[64]);

// The digest of `length` bytes at once.
void md5Digest(const void* data, size_t length, uint8_t digest[16]);
