#pragma once
#include <stddef.h>
#include <stdint.h>

// Where zevo-cache warc writes its archive. A new name or a regular file is
// written as a part file beside it that takes its place once complete; "-"
// (standard output) and special files (a terminal, a pipe, a FIFO, a
// device, a link to a descriptor) are written directly, as any tool writes
// them; anything else (a folder, a link to a regular file or to nothing)
// is refused, so that no name the system keeps is ever replaced.
enum class OutputTarget { PartFile, Direct, Refused };

struct ArchiveOutput;

// What the path names; on Refused, `reason` says why.
OutputTarget outputTargetOf(const char* path, char* reason, size_t capacity);

// Opens a Direct target for writing: standard output for "-", the special
// file otherwise (never created, never truncated). Null on failure, with
// the system's reason.
ArchiveOutput* openDirectOutput(const char* path, char* reason, size_t capacity);

// Creates the part file of `path` exclusively, never through a link: the
// path with ".part" behind it, or when that name is taken (a file or a link
// left there), "PATH.1.part" and so on. Its name goes to `partPath`. Null on
// failure, with the system's reason.
ArchiveOutput* createPartFile(const char* path, char* partPath, size_t pathCapacity, char* reason, size_t capacity);

// The part file names tried before the export gives up: each name taken
// was left by an export that was killed, or planted.
constexpr int kPartFileNames = 100;
// The part file name of `path` at the given try (from 0): "PATH.part", then
// "PATH.1.part" and so on. False when it does not fit in `capacity`.
bool partFileName(const char* path, int attempt, char* partPath, size_t capacity);

// False on a failure, with the system's reason; the bytes may be partly
// written.
bool writeOutput(ArchiveOutput* output, const void* bytes, size_t count, char* reason, size_t capacity);
// Closes the output (standard output stays open). False when the last
// bytes could not be written, with the reason.
bool closeOutput(ArchiveOutput* output, char* reason, size_t capacity);

// The part file takes the path's place in one step (a reader sees the old
// file or the whole new one). False with the reason.
bool commitPartFile(const char* partPath, const char* path, char* reason, size_t capacity);
// Removes a part file that is not to become the archive.
void removePartFile(const char* partPath);
