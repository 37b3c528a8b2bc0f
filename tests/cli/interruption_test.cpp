// The console's Ctrl-C as zevo-cache notes it on Windows: the first one asks
// the job to stop and leaves the process running. The console is a new one
// of a child process, this test program run again: a process that Ctrl-C
// ended shows in the child's exit and in the note it did not write.
#include <gtest/gtest.h>

#include "cli/interruption.h"

#ifdef _WIN32
#include <windows.h>

#include <stdlib.h>

#include <string>

#include "test_paths.h"

namespace {

constexpr char kNoteVariable[] = "ZEVO_INTERRUPTION_NOTE";

// In the child: Ctrl-C in a console of its own, then the note.
void noteCtrlC(const char* notePath) {
  FreeConsole();
  if (!AllocConsole()) return;
  catchInterruptions();
  if (interrupted() || !GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) return;
  // The console calls the handler on a thread of its own.
  for (int i = 0; i < 500 && !interrupted(); ++i) Sleep(10);
  writeTestFile(notePath, interrupted() ? "noted" : "not noted");
}

}  // namespace

TEST(Interruption, TheConsolesCtrlCIsNotedAndTheProcessGoesOn) {
  if (const char* note = getenv(kNoteVariable)) {
    noteCtrlC(note);
    return;
  }
  const std::string note = joinPath(makeScratchFolder(), "note.txt");
  char program[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(nullptr, program, sizeof program), 0u);
  std::string command = std::string("\"") + program + "\" --gtest_filter=Interruption.*";
  ASSERT_TRUE(SetEnvironmentVariableA(kNoteVariable, note.c_str()));
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child = {};
  BOOL started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                                &startup, &child);
  SetEnvironmentVariableA(kNoteVariable, nullptr);
  ASSERT_TRUE(started);
  ASSERT_EQ(WaitForSingleObject(child.hProcess, 60000), WAIT_OBJECT_0);
  DWORD status = 1;
  GetExitCodeProcess(child.hProcess, &status);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(readTestFile(note), "noted");
}
#endif
