// Reads the files on the clipboard as another program would, through OLE,
// and prints what it received, one line each, for the tests:
//   result FORMAT 0xHRESULT     for drop, filename, map and idlist
//   header HEX                  the 20 bytes before CF_HDROP's file list
//   list HEX                    CF_HDROP's file list with its double NUL
//   drop PATH / filename PATH / map NAME / idlist PATH
// Exit status 0, or 1 when the clipboard holds no data.
#include <windows.h>
#include <ole2.h>

#include <stdio.h>

#include <string>

#include "received_files_win32.h"

namespace {

void printHex(const char* key, const std::string& bytes) {
  printf("%s ", key);
  for (unsigned char c : bytes) printf("%02x", c);
  printf("\n");
}

void printEach(const char* key, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) printf("%s %s\n", key, text.c_str());
}

}  // namespace

int main() {
  if (FAILED(OleInitialize(nullptr))) return 1;
  IDataObject* data = nullptr;
  if (FAILED(OleGetClipboard(&data)) || !data) {
    OleUninitialize();
    return 1;
  }
  ReceivedFiles received = receiveFiles(data);
  data->Release();
  printf("result drop 0x%08lx\n", static_cast<unsigned long>(received.dropResult));
  printf("result filename 0x%08lx\n", static_cast<unsigned long>(received.fileNameResult));
  printf("result map 0x%08lx\n", static_cast<unsigned long>(received.nameMapResult));
  printf("result idlist 0x%08lx\n", static_cast<unsigned long>(received.idListResult));
  printHex("header", received.dropHeader);
  printHex("list", received.dropList);
  printEach("drop", received.dropPaths);
  if (SUCCEEDED(received.fileNameResult)) printf("filename %s\n", received.fileName.c_str());
  printEach("map", received.nameMap);
  printEach("idlist", received.idListPaths);
  OleUninitialize();
  return 0;
}
