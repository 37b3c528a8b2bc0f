#pragma once
#include "actions/global_buffer.h"
#include "actions/transfer_set.h"

// The shell's file formats for a transfer set, each built into a
// GlobalBuffer whose separator is the empty text: every text is followed by
// a NUL, and a list by one more (the zeros the buffer keeps behind its
// data). Each gives false when memory ran out, the buffer then holding
// part of the data.

// CF_HDROP: the 20-byte header of the Windows DROPFILES structure (the
// offset 20 of the list, the point 0, 0, no non-client drop, ANSI names),
// then the full path of each cache file.
constexpr uint32_t kDropFilesHeaderSize = 20;
bool buildFileDrop(const TransferSet& set, GlobalBuffer* buffer);
// "FileName": the path of the first cache file.
bool buildFirstFileName(const TransferSet& set, GlobalBuffer* buffer);
// "FileNameMap": the readable name of each file, in the order of the
// paths, under which the receiver stores its copy.
bool buildFileNameMap(const TransferSet& set, GlobalBuffer* buffer);
