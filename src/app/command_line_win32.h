#pragma once

// Sets the run's cache directory (runCacheDirectory) from the program's
// command line: the argument as a full path, so that it means the same
// folder whatever the current folder later is; a file given in place of
// its folder (a dropped cache index) stands for its folder. Without an
// argument the run follows the settings.
void takeRunCacheDirectory(const char* commandLine);
