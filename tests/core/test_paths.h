#pragma once
// Paths of the test inputs, in the form of the build the tests run in
// (Z:\... under Wine), and a per-test scratch folder.
#include <string>

#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

inline std::string joinPath(const std::string& folder, const std::string& name) {
  return folder + kPathSeparator + name;
}

inline std::string fixturePath(const std::string& name) { return joinPath(ZEVO_FIXTURES_DIR, name); }
inline std::string testDataPath(const std::string& name) { return joinPath(ZEVO_TEST_DATA_DIR, name); }

// A fresh, empty folder for the running test: ctest runs each test in its
// own process, in parallel, so names must not collide.
std::string makeScratchFolder();
// Another fresh folder of the running test, for one purpose, which the
// calls of makeScratchFolder leave alone.
std::string makeScratchFolder(const std::string& purpose);

// Where the scratch folders of this run are.
std::string scratchRoot();

// Makes a folder; false when it could not be made (it exists, say).
bool makeTestFolder(const std::string& path);

// Writes a file with the given bytes; false on failure.
bool writeTestFile(const std::string& path, const std::string& bytes);
std::string readTestFile(const std::string& path);
