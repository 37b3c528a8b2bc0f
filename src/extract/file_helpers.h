#pragma once
#include <stdint.h>

#include "base/item_array.h"
#include "base/message_code.h"
#include "platform/platform.h"

// The replaceable message pump that long work on the UI thread calls to keep
// the window alive: answers true to go on, false to stop. The default pump
// of the program dispatches waiting messages; the console tool and the
// host build run with one that always goes on.
using MessagePump = bool (*)();
bool pumpMessages();
// Null restores the default pump.
void setMessagePump(MessagePump pump);
// The window layer installs its dispatching pump as the default at start.
void setDefaultMessagePump(MessagePump pump);

// How a file to read is opened: platform::openForReading, or
// platform::openCacheFile for a file named by the cache index.
using FileOpener = platform::File* (*)(const char* path);

// Copies in blocks of 1024 bytes, pumping messages after each block. The
// target is created (or truncated) only once the source is open, so a
// missing source never empties an existing file. 0, kFilesNotCopied or -1.
// `create` makes the target (createForWritingExactly for a name spelt as
// the folder has it), `open` opens the source.
MessageCode copyFile(const char* source, const char* target,
                     platform::File* (*create)(const char* path) = platform::createForWriting,
                     FileOpener open = platform::openForReading);

// The file's bytes (at most `limit` of them; -1 for no limit) and a NUL
// behind them, or null. Released with releaseFileText.
char* readWholeFile(const char* path, int32_t limit, int32_t* length = nullptr,
                    FileOpener open = platform::openForReading);
void releaseFileText(char* text);

bool isFolder(const char* path);
bool isFile(const char* path);

// A name set: sorted without regard to case, owning its entries, each a
// name with a flag word. Null on failure; a pattern that matches nothing
// gives an empty set. Entries whose attributes share a bit with
// `excludedAttributes` are left out.
ItemArray* listFolder(const char* pattern, uint32_t excludedAttributes);

// A name not in the set, made from `name` with " (N)" before its extension,
// or in 8.3 form with "~N". Writes at most `capacity` bytes (at most
// kUniqueNameRoom), shortening the base rather than cutting the counter.
constexpr int32_t kUniqueNameRoom = 600;
void uniqueName(const char* name, const ItemArray& set, bool shortForm, char* out, int32_t capacity);
// The candidate of uniqueName with the counter N, whether taken or not.
void counterName(const char* name, unsigned counter, bool shortForm, char* out, int32_t capacity);
// A name cut to `longest` bytes as the candidates are cut: the base gives
// way, then the extension's end, and no dot or space is left at the end.
void cutFileName(char* name, int32_t longest);
