#include "cli/progress_line.h"

#include <stdio.h>

#include "platform/platform.h"

ProgressLine::ProgressLine() : shown_(platform::standardErrorIsTerminal()) {}

void ProgressLine::show(int32_t done, int32_t total) {
  if (!shown_ || (done != total && done - last_ < total / 100)) return;
  last_ = done;
  clear();
  length_ = fprintf(stderr, "zevo-cache: %d of %d documents", static_cast<int>(done), static_cast<int>(total));
}

void ProgressLine::clear() {
  if (length_ > 0) fprintf(stderr, "\r%*s\r", length_, "");
  length_ = 0;
}
