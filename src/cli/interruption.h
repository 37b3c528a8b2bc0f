#pragma once

// Ctrl-C and its kin while a command writes: from the moment the handlers
// are installed, SIGINT and SIGTERM (on Windows the console's Ctrl-C and
// Ctrl-Break) no longer end the process; they are noted, and the command
// stops at its next step, removes what it had not finished and exits with
// kInterruptedStatus; a second one ends the process at once (a job that
// waits on a pipe nobody reads cannot stop). Before the handlers are
// installed, they end the process as usual: nothing has been written then.
void catchInterruptions();
bool interrupted();

// The shell's status of a process that Ctrl-C ended (128 + SIGINT).
constexpr int kInterruptedStatus = 130;

// A file size limit ends a process with SIGXFSZ by default, in the middle
// of a write; ignored, the write fails instead and the command cleans up as
// after any failed write. Nothing to do on Windows.
void ignoreFileSizeSignal();
