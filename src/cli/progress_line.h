#pragma once
#include <stdint.h>

// A line of progress on standard error, "zevo-cache: 15 of 200 documents",
// rewritten in place, when standard error is a terminal (nothing
// otherwise). Cleared before any other message and at the end.
class ProgressLine {
 public:
  ProgressLine();
  // About a hundred steps: a line per document would cost more than the
  // work on a small one. The total may grow.
  void show(int32_t done, int32_t total);
  void clear();

 private:
  bool shown_;
  int32_t last_ = 0;
  int length_ = 0;
};
