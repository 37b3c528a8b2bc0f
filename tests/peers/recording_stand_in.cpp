// A stand-in for an outside program that the program starts: Netscape
// Navigator's netscape.exe and Windows Quick View's QUIKVIEW.EXE. It writes
// what it was started with to the file named by ZEVO_PEER_RECORD, as
// NUL-terminated texts in pairs (name, value):
//   "commandline"  the command line as the system gave it
//   "argument"     each argument after the program, as the C run-time
//                  library splits the command line
//   "autodial"     the current user's EnableAutodial at start, below the
//                  key named by ZEVO_PEER_AUTODIAL_KEY (autodial_reading.h)
// The record is written under another name and then renamed, so that a
// reader sees it whole or not at all. Exit status 0, 1 without a record
// file.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "autodial_reading.h"

namespace {

void addField(std::string* record, const char* name, const std::string& value) {
  record->append(name);
  record->push_back('\0');
  record->append(value);
  record->push_back('\0');
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char path[MAX_PATH];
  if (!GetEnvironmentVariableA("ZEVO_PEER_RECORD", path, sizeof path)) return 1;
  std::string record;
  addField(&record, "commandline", GetCommandLineA());
  for (int i = 1; i < __argc; ++i) addField(&record, "argument", __argv[i]);
  char key[512] = "";
  GetEnvironmentVariableA("ZEVO_PEER_AUTODIAL_KEY", key, sizeof key);
  addField(&record, "autodial", autodialReading(key));
  std::string partial = std::string(path) + ".partial";
  FILE* file = fopen(partial.c_str(), "wb");
  if (!file) return 1;
  fwrite(record.data(), 1, record.size(), file);
  fclose(file);
  return MoveFileExA(partial.c_str(), path, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
