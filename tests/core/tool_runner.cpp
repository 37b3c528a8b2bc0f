/*
 * Runs the tool through the shell and collects its exit status, output and errors. Output comes
 * through a pipe read to its end; errors go to a file, read only after closePipe has waited for
 * the process. A pipe that cannot be opened gives status -1 and empty texts.
 */
#include "tool_runner.h"

#include <stdio.h>

#include "platform/code_page_1252.h"
#include "test_paths.h"

#ifdef _WIN32
#define openPipe _popen
#define closePipe _pclose
#else
#include <sys/wait.h>
#define openPipe popen
#define closePipe pclose
#endif

RunResult runTool(const std::string& arguments, const std::string& errorFolder) {
  std::string errorFile = joinPath(errorFolder.empty() ? makeScratchFolder() : errorFolder, "stderr.txt");
  std::string command = std::string("\"") + ZEVO_CACHE_TOOL + "\" " + arguments + " 2>\"" + errorFile + "\"";
#ifdef _WIN32
  // cmd.exe strips the outer quotes of a command line that begins with one.
  command = "\"" + command + "\"";
#endif
  RunResult result{-1, {}, {}};
  FILE* pipe = openPipe(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, got);
  int status = closePipe(pipe);
#ifdef _WIN32
  result.status = status;
#else
  // A tool ended by a signal has no exit code and gives -1.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  result.err = readTestFile(errorFile);
  std::string::size_type cr;
  while ((cr = result.err.find('\r')) != std::string::npos) result.err.erase(cr, 1);
  return result;
}

std::string asToolWrites(const std::string& utf8) {
#ifdef _WIN32
  // Code page 1252 takes one byte a character, so the UTF-8 size plus a NUL is room enough.
  std::string text(utf8.size() + 1, '\0');
  int32_t length = utf8To1252(utf8.c_str(), &text[0], static_cast<int32_t>(text.size()));
  text.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return text;
#else
  return utf8;
#endif
}
