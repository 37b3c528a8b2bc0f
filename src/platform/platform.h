#pragma once
// The one seam between the portable core and the system. Named after what
// the core needs; src/platform/win32 holds the real behaviour, and
// src/platform/posix the same contracts on Linux (an en-US-like locale,
// Latin-1 case folding) for tests, fuzzing, benchmarks and the console tool.
// Paths are the program's own 8-bit texts with backslashes as separators;
// the POSIX side accepts both separators.
#include <stdint.h>

namespace platform {

// ---- Files --------------------------------------------------------------

struct File;

// Opens an existing file for binary reading, sharing read and write access
// with other processes (the browser may be writing the cache meanwhile).
// Only a regular file opens: a folder, a device or a pipe gives null, and
// opening never waits for a pipe's writer.
File* openForReading(const char* path);
// The same for a cache file, whose name comes from the index: on POSIX a
// symbolic link is not followed and counts as a missing file, so that a
// link cannot bring a file from outside the cache directory into it.
File* openCacheFile(const char* path);
// Creates or truncates a file for binary writing.
File* createForWriting(const char* path);
// The same for a path whose last component is spelt as the folder spells
// it, or names nothing there: no other spelling is looked for. (The POSIX
// side otherwise lists the folder to find a name that differs only in
// case, which costs a listing per new file in a folder of many.)
File* createForWritingExactly(const char* path);
// Creates a new file for binary writing where no entry of that name
// exists, spelt as for createForWritingExactly: an existing file, folder or
// link of that name (even a link that leads nowhere) is never opened, and
// `nameTaken`, when given, then says so. The file a job writes under a
// temporary name in a folder that others may write to.
File* createNewFile(const char* path, bool* nameTaken = nullptr);
// What tells one file from another while it keeps its name or is moved in
// its folder: on POSIX its device and inode.
struct FileIdentity {
  uint64_t volume;
  uint64_t index;
};
bool identifyFile(File* file, FileIdentity* identity);
// Whether the path, spelt exactly, names the file of that identity itself,
// and not a link to it or another file put in its place. Where the system
// gives no lasting identity (on Win32 the index of a file on FAT changes
// with its name), any regular file that is not a link or a reparse point
// answers true.
bool pathNamesFile(const char* path, const FileIdentity& identity);
// A folder whose cache files are opened by their names inside it, so that
// opening one walks no path: the search opens every page of the cache. Null
// when the folder cannot be opened.
struct Folder;
Folder* openCacheFolder(const char* path);
void closeCacheFolder(Folder* folder);
// Opens a cache file as openCacheFile opens its path (the folder's path,
// a backslash and the name, which begins at path + nameOffset), and gives
// its size. The file does not read ahead: the caller reads it in blocks of
// its own.
File* openCacheFileIn(Folder* folder, const char* path, int32_t nameOffset, int64_t* size);
// What a name inside the folder is as spelt, by one lstat (a link is
// Other, whatever it leads to): Unknown where the system cannot tell
// without listing the folder (Windows, whose names also match their short
// forms and other letter cases).
enum class EntryKind { Missing, Regular, Directory, Other, Unknown };
EntryKind entryKindIn(Folder* folder, const char* name);
// Bytes read (0 at the end), or -1 on an error.
int32_t readFile(File* file, void* buffer, int32_t count);
// Bytes written, or -1 on an error.
int32_t writeFile(File* file, const void* buffer, int32_t count);
// Copies up to `count` bytes from the position of `in` to that of `out`
// inside the system, so that they never pass through the program, and
// moves both positions on: the bytes copied (0 at the end of `in`), -1 on
// an error, or kNoCopyInSystem where the system has no such copy between
// these two files (on Win32 never), which then are as they were: the
// caller reads and writes.
constexpr int64_t kNoCopyInSystem = -2;
int64_t copyInSystem(File* in, File* out, int64_t count);
enum class SeekFrom { Start, End };
bool seekFile(File* file, int64_t offset, SeekFrom from);
// The current position after a seek (used with SeekFrom::End for the size).
int64_t filePosition(File* file);
// False when the final flush or close failed.
bool closeFile(File* file);

// ---- Folders and file attributes ------------------------------------------

// Attribute bits with the values of the Win32 FILE_ATTRIBUTE_ constants.
constexpr uint32_t kAttributeReadOnly = 0x1;
constexpr uint32_t kAttributeHidden = 0x2;
constexpr uint32_t kAttributeDirectory = 0x10;
// An entry that is neither a folder nor a regular file: a device, a pipe or
// a socket, and on POSIX a symbolic link (see openCacheFile). The value of
// FILE_ATTRIBUTE_DEVICE, which Windows lists for no file of a folder.
constexpr uint32_t kAttributeDevice = 0x40;
// What fileAttributes gives for a path that does not exist.
constexpr uint32_t kNoSuchFile = 0xFFFFFFFFu;
uint32_t fileAttributes(const char* path);

struct FolderEntry {
  const char* name;
  uint32_t attributes;
  // The entry's other, 8.3 name where the system gives one (Win32), which
  // opens the same file; null where there is none.
  const char* shortName;
};
enum class ListResult { Listed, NothingMatched, Failed };
// The visitor answers false to stop early (the result is then Failed).
using FolderVisitor = bool (*)(const FolderEntry& entry, void* user);
// Lists the entries matching a pattern such as "C:\cache\*.*" ("*" and "?"
// wildcards in the last component, matched without regard to case; "*.*"
// matches every name). The "." and ".." entries are listed as the system
// lists them.
ListResult listFolderEntries(const char* pattern, FolderVisitor visitor, void* user);

bool deleteFile(const char* path);
// The same for a path spelt as for createForWritingExactly: a link is
// removed itself, and no other spelling is looked for.
bool deleteFileExactly(const char* path);
bool renameFile(const char* from, const char* to);
// Moves a file over another one, replacing it in one step when it exists,
// so that a reader sees either the old file or the whole new one. Both
// paths should lie in the same folder. (Windows 95, 98 and ME have no such
// step: see platform/win32/file_replacement_win32.h, and openForReading,
// which finishes a replacement stopped there.) On POSIX the moved file takes the
// access mode of the one it replaces.
bool moveFileReplacing(const char* from, const char* to);
// The same with both last components spelt as the folder spells them, or
// naming nothing there, as for createForWritingExactly.
bool moveFileReplacingExactly(const char* from, const char* to);
// Moves the file of that identity (see pathNamesFile) to a name that
// nothing has, both spelt as for createForWritingExactly; fails, leaving
// both names as they were, when the target name is taken, also by a link,
// or on Win32 by the short name of another file, and when `from` no longer
// names that file: a link or another file put in its place never takes the
// target name.
bool moveFileWithoutReplacingExactly(const char* from, const char* to, const FileIdentity& identity);
// The short 8.3 name of an existing entry where the system gives one
// (Win32; the long name itself when it is 8.3 already): its length, 0 when
// there is none or it does not fit the capacity.
int32_t shortNameOfFile(const char* path, char* out, int32_t capacity);
// The longest file name, in bytes of the program's texts, that the file
// system of a folder takes (255 on most of them); on Win32 also no longer
// than the folder's path leaves room for in a path of MAX_PATH.
int32_t longestFileName(const char* folder);

// ---- Texts ----------------------------------------------------------------

// The system's comparison without regard to letter case in the collation
// order of the user's locale: -1, 0 or 1.
int compareTextNoCase(const char* a, const char* b);
// The system's upper-case conversion of an 8-bit text, in place.
void upperCaseText(char* text);
// Non-null where the order of compareTextNoCase is the byte order of the
// texts lowered through this table (the POSIX side), so that a large sort
// may lower each text once and compare bytes; null where the system's
// collation orders texts otherwise (CompareStringA sorts punctuation apart
// from letters and digits).
const unsigned char* collationFoldTable();
// The system's sort key of a text for the order of compareTextNoCase,
// where it has one (the Win32 side): a NUL-terminated byte text to compare
// as unsigned bytes. Its size with the NUL, written only when it fits the
// capacity; 0 where there is none. A key's order is a hint that callers
// check against compareTextNoCase, which decides.
int32_t collationKey(const char* text, char* key, int32_t capacity);
// Copies string-table entry `id` into the buffer; the length, 0 when the
// string does not exist (the buffer then holds the empty text).
int32_t loadString(uint32_t id, char* buffer, int32_t capacity);
// A new copy of raw-data resource `id` (the missing page of Save As, the
// dialogs' help maps), its size in *size; null when there is none. Released
// with delete[]. The host build knows the items the core uses.
uint8_t* loadRawData(uint32_t id, uint32_t* size);

// A file name written in the program's text as the file system spells it,
// and back: on POSIX, where names are UTF-8, converted from and to code
// page 1252 (a listed name that is not UTF-8, or holds a character the code
// page lacks, keeps its bytes); on Windows the same bytes. The length; the
// output holds the name only when that is below the capacity.
int32_t fileNameOfText(const char* text, char* out, int32_t capacity);
int32_t textOfFileName(const char* name, char* out, int32_t capacity);

// ---- Profile (INI) files ------------------------------------------------------

// The contracts of the system's private profile functions. Sections and keys
// match without regard to case; values lose surrounding blanks. A file name
// without a folder names a file in the system's folder for profile files:
// the Windows directory, on POSIX the folder named by the environment
// variable ZEVO_INI_DIR, else the current folder.

// Copies the value (at most capacity - 1 bytes and a NUL), or the fallback
// when the file, the section or the key is missing; the length copied.
int32_t readProfileString(const char* file, const char* section, const char* key, const char* fallback, char* buffer,
                          int32_t capacity);
// Sets the key, creating the file and the section when needed.
bool writeProfileString(const char* file, const char* section, const char* key, const char* value);
// Removes the section with all its keys.
bool deleteProfileSection(const char* file, const char* section);

// ---- Locale and time ------------------------------------------------------

// The system's lower-case conversion of every byte in the user's code page,
// as a table of 256 entries built once (case-blind searches lower one byte
// at a time and cannot afford a system call for each).
const unsigned char* lowerCaseTable();
// Whether the system classes the byte as a letter or a digit of the code page.
bool isLetterOrDigit(char c);

// A calendar time with the fields of the Win32 SYSTEMTIME, in its order.
struct CalendarTime {
  uint16_t year;
  uint16_t month;      // 1-12
  uint16_t dayOfWeek;  // 0 Sunday; the formatting functions work it out themselves
  uint16_t day;        // 1-31
  uint16_t hour;
  uint16_t minute;
  uint16_t second;
  uint16_t milliseconds;
};

// A plain decimal number ("-" optional, digits, "." and digits optional) in
// the user's locale: grouping, separators, leading zero and negative form,
// rounded to `decimals` places. The length written, 0 when the number or the
// room does not do (the buffer then holds the empty text).
int32_t formatNumberText(const char* number, int32_t decimals, char* out, int32_t capacity);

enum class DateForm { Short, Long };
// The date in the locale's short or long date format; the length written
// without the NUL, 0 when the date cannot be shown or does not fit.
int32_t formatDateText(const CalendarTime& time, DateForm form, char* out, int32_t capacity);
// The time of day in the locale's time format, with or without seconds; as
// formatDateText.
int32_t formatTimeText(const CalendarTime& time, bool withSeconds, char* out, int32_t capacity);

enum class ZoneTime { Unknown, Standard, Daylight };
// The time-zone information as the system keeps it: biases in minutes
// (UTC = local time + bias), and which kind of time is in force now.
struct TimeZoneReading {
  int32_t bias;
  int32_t standardBias;
  int32_t daylightBias;
  ZoneTime inForce;
};
// Zero biases and Unknown when the system gives no information.
TimeZoneReading readTimeZoneInformation();

// ---- Shareable memory --------------------------------------------------------

// A movable block that the clipboard, drag and drop and the shell can take
// over: on Win32 the HGLOBAL of a movable, shareable GlobalAlloc block
// itself, so that a block may be handed to the system as it is; on POSIX
// plain heap memory with the same contracts.
struct SharedMemory;
// A new block of `size` bytes, or null.
SharedMemory* allocateSharedMemory(uint32_t size);
// The block resized (possibly moved), or null when it cannot grow; the old
// block then stays valid. An unlocked block only.
SharedMemory* resizeSharedMemory(SharedMemory* block, uint32_t size);
// The block's address while it is locked; null when it cannot be locked.
void* lockSharedMemory(SharedMemory* block);
void unlockSharedMemory(SharedMemory* block);
// The block's size in bytes (at least the size asked for); 0 for none.
uint32_t sharedMemorySize(SharedMemory* block);
void freeSharedMemory(SharedMemory* block);

// ---- Threads ----------------------------------------------------------------

// Beside the UI thread run at most the preparing worker and, while the
// index is read, the thread listing the cache folder; the preparing worker
// shares its domains, and the content search's worker its candidates, with
// helpers of its own, one per processor (the console tool's export runs
// threads of its own in its own process). A thread cannot be
// cancelled; one still running at exit ends with the process.
struct Thread;
using ThreadBody = uint32_t (*)(void* user);
// Starts the body on a new thread with the default stack size; null when
// no thread could be made.
Thread* startThread(ThreadBody body, void* user);
// True while the body has not returned (the thread's exit code is still
// STILL_ACTIVE).
bool isThreadRunning(Thread* thread);
// Blocks until the body has returned. Only callers that may block use it
// (the console tool, tests, and the index reader for its listing, which
// ends soon); the program polls isThreadRunning for the worker.
void waitForThread(Thread* thread);
// Releases the handle; a thread that still runs goes on without it.
void closeThread(Thread* thread);

// A lock for a few instructions at a time (a critical section); not
// recursive.
struct Lock;
Lock* createLock();
void acquireLock(Lock* lock);
void releaseLock(Lock* lock);
void destroyLock(Lock* lock);

// Gives the calling thread a table of open files of its own where the
// system keeps one per process (Linux), so that a thread opening and
// closing many files takes no lock the other threads wait on. Files the
// thread opens afterwards are its own; those it had stay open in both.
// Nothing where every thread's opening is independent already (Win32).
void useOwnFileTable();

// Gives up the rest of the time slice (Sleep(0)).
void yieldThread();
uint32_t currentThreadId();

// ---- System -------------------------------------------------------------------

// Fills the buffer from the system's source of random bytes, the one meant
// for keys and identifiers; false when it gave none.
bool fillRandomBytes(void* buffer, int32_t count);
// The time an open file was last written, in seconds since 1970-01-01
// 00:00 UTC; 0 when the system gives none or it does not fit.
uint32_t fileModifiedTime(File* file);
// Whether standard error is a terminal (a console), not a file or a pipe.
bool standardErrorIsTerminal();
// The processors the system runs threads on; at least 1.
int32_t processorCount();

}  // namespace platform
