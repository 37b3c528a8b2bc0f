#include "cli/interruption.h"

#include <signal.h>

namespace {

volatile sig_atomic_t caught = 0;

// The first signal asks the job to stop; a second one, for a job that
// cannot (a write to a pipe nobody reads), ends the process as the signal
// does by default.
void noteInterruption(int signal) {
  if (caught) {
    ::signal(signal, SIG_DFL);
    raise(signal);
    return;
  }
  caught = 1;
}

}  // namespace

void catchInterruptions() {
  struct sigaction action = {};
  action.sa_handler = noteInterruption;
  sigemptyset(&action.sa_mask);
  // Restarted, so that no read or write of the job fails for it: the job
  // asks at its next step.
  action.sa_flags = SA_RESTART;
  // A signal ignored from the start stays ignored, as a job started in the
  // background by a shell without job control has SIGINT ignored.
  const int signals[] = {SIGINT, SIGTERM};
  for (int signal : signals) {
    struct sigaction before;
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

bool interrupted() { return caught != 0; }

void ignoreFileSizeSignal() { signal(SIGXFSZ, SIG_IGN); }
