// The system's random source and terminals on Linux.
#include <errno.h>
#include <sys/random.h>
#include <unistd.h>

#include "platform/platform.h"

namespace platform {

// Answers three independent questions to the system; the random fill loops because getrandom may
// be interrupted or return fewer bytes than asked.
bool fillRandomBytes(void* buffer, int32_t count) {
  if (count < 0) return false;
  char* out = static_cast<char*>(buffer);
  while (count > 0) {
    ssize_t got = getrandom(out, static_cast<size_t>(count), 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out += got;
    count -= static_cast<int32_t>(got);
  }
  return true;
}

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

int32_t processorCount() {
  long count = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf gives -1 when it cannot tell, so callers get at least 1.
  return count > 0 ? static_cast<int32_t>(count) : 1;
}

}  // namespace platform
