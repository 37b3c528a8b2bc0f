// zevo-cache: the core's command line, to read a cache from a script.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "cli/commands.h"
#include "cli/interruption.h"

namespace {

const CliCommand* const kCommands[] = {&kEntriesCommand, &kListCommand, &kSearchCommand,
                                       &kSaveCommand,    &kInfoCommand, &kWarcCommand};

void printUsage(FILE* to) {
  const char* lead = "usage: ";
  for (const CliCommand* command : kCommands) {
    fprintf(to, "%-7szevo-cache %s\n", lead, command->synopsis);
    lead = "";
  }
  for (const CliCommand* command : kCommands) fputs(command->description, to);
}

const CliCommand* findCommand(const char* name) {
  for (const CliCommand* command : kCommands) {
    if (strcmp(command->name, name) == 0) return command;
  }
  return nullptr;
}

// Every command's lines go through the standard output's buffer: a full
// disk or a closed pipe shows only in its error flag and in the closing
// flush, which are checked once here for all of them.
int finishOutput(int status) {
  errno = 0;
  bool failed = ferror(stdout) != 0;
  if (fclose(stdout) != 0) failed = true;
  if (!failed) return status;
  fprintf(stderr, "zevo-cache: the output could not be written%s%s\n", errno ? ": " : "", errno ? strerror(errno) : "");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  ignoreFileSizeSignal();
  if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
    printUsage(stdout);
    return finishOutput(0);
  }
  const CliCommand* command = argc >= 2 ? findCommand(argv[1]) : nullptr;
  Arguments arguments;
  if (!command || !arguments.parse(argc - 2, argv + 2, command->options, command->optionCount, command->minOperands,
                                   command->maxOperands)) {
    printUsage(stderr);
    return 2;
  }
  int status = command->run(arguments, stdout);
  if (status == 2) printUsage(stderr);
  return finishOutput(status);
}
