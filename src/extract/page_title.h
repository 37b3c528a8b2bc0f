#pragma once
#include <stdint.h>

namespace platform {
struct File;
}

// The title of the page in the file, as extractTitle gives it for the
// file's whole text (which ends at its first NUL), read in blocks: the
// memory it takes is a block and the title, however large the file. The
// first block is a few kilobytes, so that a typical page costs one small
// read. With the file's size known (not -1), no read looks past it. Null
// when there is no title, the file cannot be read or memory ran out.
// Released with releaseText.
char* readPageTitle(platform::File* file, int64_t size = -1);
