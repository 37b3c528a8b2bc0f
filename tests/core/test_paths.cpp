/*
 * Gives each test an empty folder named after its suite and test, and reads and writes files byte
 * for byte. The root comes from the environment or from the build. A folder is deleted with all
 * its contents and made again at every request, so a test must ask for it before it puts files
 * there.
 */
#include "test_paths.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <direct.h>
#define makeFolder(path) _mkdir(path)
#else
#include <sys/stat.h>
#define makeFolder(path) mkdir(path, 0755)
#endif

namespace {

void removeTree(const std::string& folder) {
#ifdef _WIN32
  std::string command = "cmd /c rd /s /q \"" + folder + "\" 2>nul";
#else
  std::string command = "rm -rf '" + folder + "'";
#endif
  if (system(command.c_str()) != 0) {
    // A folder that was not there yet is fine.
  }
}

}  // namespace

std::string scratchRoot() {
  // The one-process run of a suite goes on beside the runs of its single
  // tests, which use the same test names.
  const char* root = getenv("ZEVO_SCRATCH_ROOT");
  // An empty variable counts as unset.
  if (!root || !*root) return ZEVO_SCRATCH_DIR;
  // The result is ignored because the root may exist already from an earlier test.
  makeFolder(root);
  return root;
}

std::string makeScratchFolder() { return makeScratchFolder(""); }

std::string makeScratchFolder(const std::string& purpose) {
  // Works only while a test is running, since the test info is null otherwise.
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  if (!purpose.empty()) name += "." + purpose;
  for (char& c : name) {
    // Parameterized tests have slashes in their names, which would ask for nested folders.
    if (c == '/') c = '_';
  }
  std::string folder = joinPath(scratchRoot(), name);
  removeTree(folder);
  makeFolder(folder.c_str());
  return folder;
}

bool makeTestFolder(const std::string& path) { return makeFolder(path.c_str()) == 0; }

bool writeTestFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string readTestFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  // A file that cannot be opened gives an empty text, the same as an empty file.
  bytes << in.rdbuf();
  return bytes.str();
}
