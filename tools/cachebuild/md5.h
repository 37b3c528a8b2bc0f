#pragma once
#include <stddef.h>
#include <stdint.h>

// The browser keys a POST entry by the MD5 digest of the posted data.
void md5Digest(const void* data, size_t length, uint8_t digest[16]);
