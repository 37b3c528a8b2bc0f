// Times readCacheIndex on a cache directory against db_dump185 reading the
// same FAT.DB through the Berkeley DB 1.85 library (its output thrown away),
// in the same run, and prints the medians and their ratio.
//   bench_index CACHE_DIR DB_DUMP185 [REPETITIONS]
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cache/cache_index.h"

namespace {

double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

bool countEntry(const IndexRecord&, char*, void* user) {
  ++*static_cast<long*>(user);
  return true;
}

// Runs the peer with its output on /dev/null; false when it failed.
bool runPeer(const char* program, const std::string& index) {
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, 1);
    execl(program, program, index.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fputs("usage: bench_index CACHE_DIR DB_DUMP185 [REPETITIONS]\n", stderr);
    return 2;
  }
  const char* directory = argv[1];
  const char* peer = argv[2];
  int repetitions = argc > 3 ? atoi(argv[3]) : 7;
  if (repetitions < 1) repetitions = 1;
  std::string index = std::string(directory) + "/FAT.DB";

  std::vector<double> reader, dump;
  long entries = 0;
  for (int i = 0; i < repetitions; ++i) {
    long counted = 0;
    double start = now();
    MessageCode code = readCacheIndex(directory, countEntry, &counted);
    reader.push_back(now() - start);
    if (code != 0) {
      fprintf(stderr, "bench_index: readCacheIndex gave %d\n", code);
      return 1;
    }
    entries = counted;
    start = now();
    if (!runPeer(peer, index)) {
      fprintf(stderr, "bench_index: %s failed\n", peer);
      return 1;
    }
    dump.push_back(now() - start);
  }
  double readerTime = median(reader), dumpTime = median(dump);
  printf("entries handed on:     %ld\n", entries);
  printf("readCacheIndex:        %.1f ms (median of %d)\n", readerTime * 1e3, repetitions);
  printf("db_dump185:            %.1f ms (median of %d)\n", dumpTime * 1e3, repetitions);
  printf("ratio reader/db_dump:  %.3f (target 0.1 or less)\n", readerTime / dumpTime);
  return 0;
}
