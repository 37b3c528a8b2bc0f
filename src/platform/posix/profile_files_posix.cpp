// Private profile files on Linux with the behaviour of the Win32 functions
// that the program relies on: sections and keys without regard to case, the
// first of several equal keys wins, values trimmed and stripped of one pair
// of surrounding quotes, lines written with CR LF as Windows writes them.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/text_posix.h"

namespace platform {

namespace {

bool isBareName(const char* file) { return !strchr(file, '\\') && !strchr(file, '/') && !strchr(file, ':'); }

std::string profilePath(const char* file) {
  std::string path;
  if (isBareName(file)) {
    const char* folder = getenv("ZEVO_INI_DIR");
    path = folder && *folder ? std::string(folder) + "/" : std::string();
  }
  path += file;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

bool sameName(const std::string& a, const char* b) { return foldedCompare(a.c_str(), b) == 0; }

std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> lines;
  FILE* in = fopen(path.c_str(), "rb");
  if (!in) return lines;
  std::string line;
  int c;
  while ((c = fgetc(in)) != EOF) {
    if (c == '\n') {
      lines.push_back(trimmed(line));
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  if (!line.empty()) lines.push_back(trimmed(line));
  fclose(in);
  return lines;
}

bool writeLines(const std::string& path, const std::vector<std::string>& lines) {
  FILE* out = fopen(path.c_str(), "wb");
  if (!out) return false;
  bool written = true;
  for (const std::string& line : lines) {
    if (fputs(line.c_str(), out) < 0 || fputs("\r\n", out) < 0) written = false;
  }
  return fclose(out) == 0 && written;
}

// The section name of a "[name]" line, or false for other lines.
bool sectionOfLine(const std::string& line, std::string* name) {
  if (line.size() < 2 || line[0] != '[') return false;
  size_t close = line.find(']');
  *name = trimmed(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
  return true;
}

// The key of a "key=value" line and its value, or false.
bool entryOfLine(const std::string& line, std::string* key, std::string* value) {
  size_t equals = line.find('=');
  if (equals == std::string::npos || line[0] == ';') return false;
  *key = trimmed(line.substr(0, equals));
  *value = trimmed(line.substr(equals + 1));
  return true;
}

// Index of the section's header line, or -1.
long findSection(const std::vector<std::string>& lines, const char* section) {
  std::string name;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (sectionOfLine(lines[i], &name) && sameName(name, section)) return static_cast<long>(i);
  }
  return -1;
}

// One past the section's last line (the next header or the end).
size_t sectionEnd(const std::vector<std::string>& lines, long header) {
  std::string name;
  size_t i = static_cast<size_t>(header) + 1;
  while (i < lines.size() && !sectionOfLine(lines[i], &name)) ++i;
  return i;
}

std::string unquoted(const std::string& value) {
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

int32_t readProfileString(const char* file, const char* section, const char* key, const char* fallback, char* buffer,
                          int32_t capacity) {
  if (!buffer || capacity <= 0) return 0;
  std::string found = fallback ? fallback : "";
  if (file && section && key) {
    std::vector<std::string> lines = readLines(profilePath(file));
    long header = findSection(lines, section);
    if (header >= 0) {
      std::string name, value;
      for (size_t i = static_cast<size_t>(header) + 1; i < sectionEnd(lines, header); ++i) {
        if (entryOfLine(lines[i], &name, &value) && sameName(name, key)) {
          found = unquoted(value);
          break;
        }
      }
    }
  }
  size_t length = found.size() < static_cast<size_t>(capacity - 1) ? found.size() : static_cast<size_t>(capacity - 1);
  memcpy(buffer, found.data(), length);
  buffer[length] = 0;
  return static_cast<int32_t>(length);
}

bool writeProfileString(const char* file, const char* section, const char* key, const char* value) {
  if (!file || !section || !key || !value) return false;
  std::string path = profilePath(file);
  std::vector<std::string> lines = readLines(path);
  std::string entry = std::string(key) + "=" + value;
  long header = findSection(lines, section);
  if (header < 0) {
    lines.push_back("[" + std::string(section) + "]");
    lines.push_back(entry);
    return writeLines(path, lines);
  }
  size_t end = sectionEnd(lines, header);
  std::string name, old;
  for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
    if (entryOfLine(lines[i], &name, &old) && sameName(name, key)) {
      lines[i] = entry;
      return writeLines(path, lines);
    }
  }
  // After the section's last non-empty line, as Windows places new keys.
  size_t at = end;
  while (at > static_cast<size_t>(header) + 1 && lines[at - 1].empty()) --at;
  lines.insert(lines.begin() + static_cast<long>(at), entry);
  return writeLines(path, lines);
}

bool deleteProfileSection(const char* file, const char* section) {
  if (!file || !section) return false;
  std::string path = profilePath(file);
  std::vector<std::string> lines = readLines(path);
  long header = findSection(lines, section);
  if (header < 0) return true;
  lines.erase(lines.begin() + header, lines.begin() + static_cast<long>(sectionEnd(lines, header)));
  return writeLines(path, lines);
}

}  // namespace platform
