#pragma once
// Runs another program of the test prefix and gives back what it printed,
// while this thread goes on dispatching its messages: a program that asks
// this one for data over OLE is answered from this thread's message loop.
#include <windows.h>

#include <string>
#include <vector>

#include "test_paths.h"

struct OtherProcessRun {
  DWORD exitCode = 0xFFFFFFFF;
  std::vector<std::string> lines;
};

// What a test put on the clipboard does not stay for the tests after it.
inline void emptyClipboard() {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  CloseClipboard();
}

inline OtherProcessRun runOtherProcess(const std::string& commandLine, DWORD milliseconds = 30000) {
  OtherProcessRun run;
  std::string output = joinPath(makeScratchFolder("other-process"), "output.txt");
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE file = CreateFileA(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return run;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = file;
  startup.hStdError = file;
  PROCESS_INFORMATION process = {};
  std::string line = commandLine;
  BOOL started = CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
  CloseHandle(file);
  if (!started) return run;
  DWORD start = GetTickCount();
  while (GetTickCount() - start < milliseconds) {
    DWORD woken = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 100, QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0) break;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 99);
  GetExitCodeProcess(process.hProcess, &run.exitCode);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  std::string text = readTestFile(output);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string one = text.substr(at, end - at);
    if (!one.empty() && one.back() == '\r') one.pop_back();
    run.lines.push_back(one);
    at = end + 1;
  }
  return run;
}
