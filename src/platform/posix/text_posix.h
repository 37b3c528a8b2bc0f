#pragma once
// Code page 1252 case folding, shared by the POSIX side of the seam.
namespace platform {
unsigned char foldByte(char c);
int foldedCompare(const char* a, const char* b);
}  // namespace platform
