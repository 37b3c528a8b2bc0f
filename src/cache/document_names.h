#pragma once
#include <stdint.h>

class Document;

// A file name for a document outside the cache, for Save As and for the
// files handed to the shell: from the URL's file part, else from the title
// or the URL's directory path; the long form keeps what a file name may
// hold, the short form is 8.3 in capitals. The name is always usable as it
// stands: never empty, never ending in a dot or a space, never only dots,
// never a device name (CON, NUL, COM1 ...) with or without an extension,
// and without separators, so it cannot name a file in another folder.
constexpr int32_t kSuggestedNameCapacity = 260;
char* suggestFileName(const Document& document, char* buffer, bool shortForm);
// Whether that name is made of the document's title: a page whose URL
// names no file.
bool fileNameNeedsTitle(const Document& document);

// Makes a name from elsewhere (the Save As dialog, a name made unique) as
// usable as suggested names are: separators, colons and control bytes
// become '-', trailing dots and spaces go, an empty name becomes "unknown"
// and a device name gets a '-' behind its base. At most 259 bytes of it
// are looked at.
void makeFileNameSafe(char* name, int32_t capacity);
