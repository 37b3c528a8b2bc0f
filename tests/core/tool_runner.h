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

inline std::string quoted(const std::string& text) { return "\"" + text + "\""; }

constexpr char kMessage784[] =
    "zevo-cache: No valid Cache Directory has been found!\n\nPlease use the Tools/Preferences command to setup a "
    "valid directory.\n";
