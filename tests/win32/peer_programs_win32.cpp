#include "peer_programs_win32.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "test_paths.h"

namespace {

// A file that can't be opened gives an empty string, which lets the DDE peer's constructor poll
// before the record exists. Binary mode keeps NULs and line ends as written.
std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool startProgram(const std::string& commandLine, PROCESS_INFORMATION* process) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  // CreateProcessA wants a writable command line, hence the copy. After a success the caller has
  // to close both handles in process.
  std::string line = commandLine;
  return CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, process) != 0;
}

}  // namespace

// A name that exists already opens the same mutex, also from another process. It is made unowned
// and then waited for, at most 270 seconds.
SharedResourceLock::SharedResourceLock(const char* name) : mutex_(CreateMutexA(nullptr, FALSE, name)) {
  if (mutex_) WaitForSingleObject(mutex_, 270000);
}

SharedResourceLock::~SharedResourceLock() {
  if (!mutex_) return;
  // A mutex can be released only by the thread that owns it, so the object has to end on the
  // thread that made it.
  ReleaseMutex(mutex_);
  CloseHandle(mutex_);
}

std::string peerProgram(const std::string& name) { return joinPath(ZEVO_PEERS_DIR, name); }

bool copyTestFile(const std::string& from, const std::string& to) {
  return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
}

DdePeer::DdePeer(const std::string& recordPath, const std::string& title, const std::string& options)
    : recordPath_(recordPath), title_(title) {
  DeleteFileA(recordPath.c_str());
  std::string line =
      "\"" + peerProgram("netscape_dde_peer.exe") + "\" \"" + recordPath + "\" \"" + title + "\" " + options;
  if (!startProgram(line, &process_)) return;
  for (int waited = 0; waited < 10000 && !ready_; waited += 20) {
    // True only when the record begins with the whole line; the newline keeps a half-written
    // "ready" from counting. After about 10 seconds of polling ready_ stays false.
    ready_ = readWhole(recordPath_).rfind("ready\n", 0) == 0;
    if (!ready_) Sleep(20);
  }
}

DdePeer::~DdePeer() {
  if (!process_.hProcess) return;
  // Ends the peer's message loop; a peer still running 5 seconds later is terminated.
  PostThreadMessageA(process_.dwThreadId, WM_QUIT, 0, 0);
  if (WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 1);
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

std::vector<std::string> DdePeer::events() const {
  std::vector<std::string> lines;
  std::istringstream in(readWhole(recordPath_));
  std::string line;
  while (std::getline(in, line)) {
    if (line != "ready") lines.push_back(line);
  }
  return lines;
}

HWND DdePeer::window() const { return FindWindowA("ZevoNetscapePeer", title_.c_str()); }

StandInRecord waitForStandInRecord(const std::string& path, DWORD milliseconds) {
  StandInRecord record;
  for (DWORD waited = 0; GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES; waited += 20) {
    if (waited >= milliseconds) return record;
    Sleep(20);
  }
  std::string bytes = readWhole(path);
  std::vector<std::string> texts;
  // Each text ends with a NUL, names and values in turn: "a", "1", "b", "2" gives (a, 1) and (b,
  // 2). A last text without its NUL is dropped, and so is a name without a value.
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\0', start);
    if (end == std::string::npos) break;
    texts.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  for (size_t i = 0; i + 1 < texts.size(); i += 2) record.emplace_back(texts[i], texts[i + 1]);
  return record;
}

std::vector<std::string> valuesOf(const StandInRecord& record, const std::string& name) {
  std::vector<std::string> values;
  for (const auto& field : record) {
    if (field.first == name) values.push_back(field.second);
  }
  return values;
}

StandInEnvironment::StandInEnvironment(const std::string& recordPath, const std::string& autodialKey) {
  DeleteFileA(recordPath.c_str());
  SetEnvironmentVariableA("ZEVO_PEER_RECORD", recordPath.c_str());
  SetEnvironmentVariableA("ZEVO_PEER_AUTODIAL_KEY", autodialKey.c_str());
}

StandInEnvironment::~StandInEnvironment() {
  SetEnvironmentVariableA("ZEVO_PEER_RECORD", nullptr);
  SetEnvironmentVariableA("ZEVO_PEER_AUTODIAL_KEY", nullptr);
}

std::string clipboardTextOfOtherProcess(const std::string& scratchFolder) {
  std::string out = joinPath(scratchFolder, "clipboard.txt");
  DeleteFileA(out.c_str());
  PROCESS_INFORMATION process = {};
  if (!startProgram("\"" + peerProgram("clipboard_reader.exe") + "\" \"" + out + "\"", &process)) return "<failed>";
  DWORD waited = WaitForSingleObject(process.hProcess, 20000);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Checked before the exit code, which for a reader still running is not a result.
  if (waited != WAIT_OBJECT_0) return "<failed>";
  return code == 0 ? readWhole(out) : "<none>";
}
