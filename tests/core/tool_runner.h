#pragma once
// zevo-cache run as a script runs it.
#include <string>

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// Runs the tool with the arguments (already quoted as a shell needs them);
// standard error goes to a file in `errorFolder`, by default the test's
// scratch folder made afresh. The pipe is read in text mode, so Windows
// line ends arrive as "\n".
RunResult runTool(const std::string& arguments, const std::string& errorFolder = std::string());

// A text the test writes in UTF-8 as the tool writes it: so on POSIX; on
// Windows in the program's code page 1252.
std::string asToolWrites(const std::string& utf8);

inline std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Message 784 as the tool writes it: the program's words, the directory
// and why.
inline std::string message784(const std::string& directory, const std::string& reason) {
  return "zevo-cache: No valid Cache Directory has been found! (" + directory + ": " + reason + ")\n";
}
constexpr char kNoSuchFile[] = "No such file or directory";
