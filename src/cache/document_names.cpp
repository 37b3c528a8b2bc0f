#include "cache/document_names.h"

#include <string.h>

#include "base/named_item.h"
#include "cache/document.h"
#include "cache/store_lock.h"
#include "cache/type_table.h"
#include "extract/url.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

namespace {

constexpr int32_t kCapacity = kSuggestedNameCapacity;
constexpr int32_t kTitleTextLength = 32;
constexpr int32_t kShortBaseLength = 8;
constexpr int32_t kShortExtensionLength = 3;

// The text the name is made of and the position of its extension dot (-1
// for none), which moves with the text.
struct NameText {
  char text[kCapacity];
  int32_t length = 0;
  int32_t dot = -1;

  void cutTo(int32_t newLength) {
    length = newLength;
    text[length] = 0;
    if (dot >= length) dot = -1;
  }
  void dropFront(int32_t count) {
    memmove(text, text + count, static_cast<size_t>(length - count + 1));
    length -= count;
    if (dot >= 0) dot = dot >= count ? dot - count : -1;
  }
};

bool isAsciiLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool isForbiddenInLongName(char c) {
  return static_cast<unsigned char>(c) < 32 || strchr("\\/:*?<>\"#|%", c) != nullptr;
}

// The title, or the URL's directory path, when the URL names no file: at
// most 32 bytes, cut at the last space or separator of a longer text.
void takeTitleText(const Document& document, const ParsedUrl& url, NameText* name) {
  char title[kCapacity];
  bool pending = (lockedFlags(document) & item_flags::kTitlePending) != 0;
  if (document.typeNumber() != 0 || pending) {
    copyBounded(title, url.path, kCapacity);
  } else {
    document.copyTitle(title, kCapacity);
  }
  name->length = copyBounded(name->text, title, kTitleTextLength + 1);
  if (strlen(title) > static_cast<size_t>(kTitleTextLength)) {
    int32_t cut = kTitleTextLength - 1;
    while (cut > 0 && !strchr(" /\\", name->text[cut])) --cut;
    name->cutTo(cut > 0 ? cut : kTitleTextLength);
  }
}

void replaceForbiddenCharacters(NameText* name, bool shortForm) {
  for (int32_t i = 0; i < name->length; ++i) {
    char c = name->text[i];
    bool keep = shortForm ? (i == name->dot || isAsciiLetterOrDigit(c)) : !isForbiddenInLongName(c);
    if (!keep) name->text[i] = '-';
  }
}

void trimDashes(NameText* name) {
  while (name->length > 0 && name->text[name->length - 1] == '-') name->cutTo(name->length - 1);
  int32_t lead = 0;
  while (lead < name->length && name->text[lead] == '-') ++lead;
  name->dropFront(lead);
}

void makeShortForm(NameText* name) {
  if (name->dot < 0) name->dot = name->length;
  if (name->dot == 0) {
    name->cutTo(0);
    return;
  }
  if (name->dot > kShortBaseLength) {
    memmove(name->text + kShortBaseLength, name->text + name->dot, static_cast<size_t>(name->length - name->dot + 1));
    name->length -= name->dot - kShortBaseLength;
    name->dot = kShortBaseLength;
  }
  int32_t end = name->dot + 1 + kShortExtensionLength;
  if (end < name->length) name->cutTo(end);
}

// Windows drops trailing dots and spaces from a file name, so a name that
// ends in them names another file; a name of dots alone names a folder.
// Only the very end counts: "Ends in a space .htm" is a name as written.
// Whether anything was cut.
bool trimTrailingDotsAndSpaces(NameText* name) {
  int32_t length = name->length;
  while (name->length > 0 && (name->text[name->length - 1] == '.' || name->text[name->length - 1] == ' ')) {
    name->cutTo(name->length - 1);
  }
  return name->length != length;
}

// Device names open the device instead of a file, with any extension, and
// with dots or spaces behind the base name.
bool isDeviceName(const char* text, int32_t baseLength) {
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONIN$", "CONOUT$"};
  static const char* const kNumbered[] = {"COM", "LPT"};
  while (baseLength > 0 && (text[baseLength - 1] == ' ' || text[baseLength - 1] == '.')) --baseLength;
  char base[8];
  if (baseLength <= 0 || baseLength >= static_cast<int32_t>(sizeof base)) return false;
  memcpy(base, text, static_cast<size_t>(baseLength));
  base[baseLength] = 0;
  for (const char* device : kDevices) {
    if (compareNoCase(base, device) == 0) return true;
  }
  if (baseLength != 4 || base[3] < '0' || base[3] > '9') return false;
  base[3] = 0;
  for (const char* device : kNumbered) {
    if (compareNoCase(base, device) == 0) return true;
  }
  return false;
}

void avoidDeviceName(NameText* name) {
  const char* dot = strchr(name->text, '.');
  int32_t baseLength = dot ? static_cast<int32_t>(dot - name->text) : name->length;
  if (!isDeviceName(name->text, baseLength)) return;
  // A name that fills the buffer gives up its last byte for the dash, and
  // must not end in a dot or a space then either.
  if (name->length + 1 >= kCapacity) {
    name->cutTo(name->length - 1);
    trimTrailingDotsAndSpaces(name);
    if (baseLength > name->length) baseLength = name->length;
  }
  memmove(name->text + baseLength + 1, name->text + baseLength, static_cast<size_t>(name->length - baseLength + 1));
  name->text[baseLength] = '-';
  ++name->length;
}

void appendText(NameText* name, const char* text) {
  name->length += copyBounded(name->text + name->length, text, kCapacity - name->length);
}

// Separators, a drive's colon and control bytes would make the name reach
// into another folder or fail to open.
void replaceSeparators(NameText* name) {
  for (int32_t i = 0; i < name->length; ++i) {
    char c = name->text[i];
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) name->text[i] = '-';
  }
}

// An empty text becomes "unknown"; one without a dot gets the extension of
// a built-in type.
void completeName(NameText* name, const Document& document) {
  if (name->length == 0) appendText(name, "unknown");
  if (!strchr(name->text, '.') && document.typeNumber() < kBuiltInTypeCount) {
    appendText(name, typeExtension(document.typeNumber()));
  }
}

// A file part longer than the name may be loses the end of its base, not
// its extension, which says what the file is.
int32_t copyKeepingExtension(char* out, const char* file) {
  size_t length = strlen(file);
  if (length < static_cast<size_t>(kCapacity)) return copyBounded(out, file, kCapacity);
  const char* dot = strrchr(file, '.');
  size_t extension = dot ? length - static_cast<size_t>(dot - file) : 0;
  if (extension == 0 || extension > static_cast<size_t>(kCapacity / 2)) return copyBounded(out, file, kCapacity);
  size_t base = static_cast<size_t>(kCapacity) - 1 - extension;
  memcpy(out, file, base);
  memcpy(out + base, dot, extension + 1);
  return static_cast<int32_t>(base + extension);
}

}  // namespace

void makeFileNameSafe(char* name, int32_t capacity) {
  if (!name || capacity <= 0) return;
  NameText safe;
  safe.length = copyBounded(safe.text, name, kCapacity);
  replaceSeparators(&safe);
  trimTrailingDotsAndSpaces(&safe);
  if (safe.length == 0) appendText(&safe, "unknown");
  avoidDeviceName(&safe);
  copyBounded(name, safe.text, capacity);
}

bool fileNameNeedsTitle(const Document& document) {
  if (document.typeNumber() != 0) return false;
  ParsedUrl url;
  parseUrl(&url, document.name());
  return url.file == nullptr;
}

char* suggestFileName(const Document& document, char* buffer, bool shortForm) {
  ParsedUrl url;
  parseUrl(&url, document.name());
  NameText name;
  name.text[0] = 0;
  if (url.file) {
    name.length = copyKeepingExtension(name.text, url.file);
    const char* dot = strchr(name.text, '.');
    if (dot) name.dot = static_cast<int32_t>(dot - name.text);
  } else {
    takeTitleText(document, url, &name);
  }
  replaceForbiddenCharacters(&name, shortForm);
  trimDashes(&name);
  if (shortForm) makeShortForm(&name);
  completeName(&name, document);
  // What the cut leaves is completed again: "page." becomes "page.htm".
  if (trimTrailingDotsAndSpaces(&name)) completeName(&name, document);
  avoidDeviceName(&name);
  if (shortForm) platform::upperCaseText(name.text);
  copyBounded(buffer, name.text, kCapacity);
  return buffer;
}
