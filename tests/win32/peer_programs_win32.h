#pragma once
// The stand-ins for the outside programs the program starts or talks to
// (built under tests/peers): the Netscape DDE peer, the recording stand-ins
// for netscape.exe and QUIKVIEW.EXE, and the clipboard reader, with locks
// for what every Wine process of the display shares.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// A named mutex held for the object's lifetime: the DDE service
// "NETSCAPE", the clipboard and the system directory's VIEWERS folder are
// shared by the tests that run at the same time.
class SharedResourceLock {
 public:
  explicit SharedResourceLock(const char* name);
  ~SharedResourceLock();
  SharedResourceLock(const SharedResourceLock&) = delete;
  SharedResourceLock& operator=(const SharedResourceLock&) = delete;

 private:
  HANDLE mutex_;
};

constexpr const char* kNetscapeDdeLock = "ZevoTestsNetscapeDde";
constexpr const char* kClipboardLock = "ZevoTestsClipboard";
constexpr const char* kQuickViewLock = "ZevoTestsQuickView";

// A program of tests/peers, e.g. "netscape\\netscape.exe".
std::string peerProgram(const std::string& name);

// Copies a file; false on failure.
bool copyTestFile(const std::string& from, const std::string& to);

// The running DDE peer: started by the constructor, which waits until its
// service is registered, and ended by the destructor.
class DdePeer {
 public:
  DdePeer(const std::string& recordPath, const std::string& title, const std::string& options = "");
  ~DdePeer();
  DdePeer(const DdePeer&) = delete;
  DdePeer& operator=(const DdePeer&) = delete;

  bool ready() const { return ready_; }
  // The events since "ready", each a line of tab-separated fields.
  std::vector<std::string> events() const;
  HWND window() const;

 private:
  std::string recordPath_;
  std::string title_;
  PROCESS_INFORMATION process_ = {};
  bool ready_ = false;
};

// The record of a recording stand-in, as (name, value) pairs; empty when
// none was written within the time.
using StandInRecord = std::vector<std::pair<std::string, std::string>>;
StandInRecord waitForStandInRecord(const std::string& path, DWORD milliseconds);
// The values of one name, in order.
std::vector<std::string> valuesOf(const StandInRecord& record, const std::string& name);

// Sets the environment a recording stand-in reads (its record file and the
// key of the Internet settings), and clears it again.
class StandInEnvironment {
 public:
  StandInEnvironment(const std::string& recordPath, const std::string& autodialKey);
  ~StandInEnvironment();
  StandInEnvironment(const StandInEnvironment&) = delete;
  StandInEnvironment& operator=(const StandInEnvironment&) = delete;
};

// The clipboard's text as another process reads it; "<none>" when it holds
// no text, "<failed>" when the reader did not run.
std::string clipboardTextOfOtherProcess(const std::string& scratchFolder);
