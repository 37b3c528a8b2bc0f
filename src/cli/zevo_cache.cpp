// zevo-cache: the core's command line, to read a cache from a script.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "cli/commands.h"
#include "cli/document_filter.h"
#include "cli/interruption.h"

namespace {

const CliCommand* const kCommands[] = {&kEntriesCommand, &kListCommand, &kSearchCommand,
                                       &kSaveCommand,    &kInfoCommand, &kWarcCommand};

void printSynopses(FILE* to) {
  const char* lead = "usage: ";
  for (const CliCommand* command : kCommands) {
    fprintf(to, "%-7szevo-cache %s\n", lead, command->synopsis);
    lead = "";
  }
  fputs("       zevo-cache help [COMMAND]\n       zevo-cache --version\n", to);
}

void printUsage(FILE* to) {
  printSynopses(to);
  for (const CliCommand* command : kCommands) fputs(command->description, to);
  fputs(kFilterHelp, to);
}

void printCommandHelp(const CliCommand& command, FILE* to) {
  fprintf(to, "usage: zevo-cache %s\n%s", command.synopsis, command.description);
}

const CliCommand* findCommand(const char* name) {
  for (const CliCommand* command : kCommands) {
    if (strcmp(command->name, name) == 0) return command;
  }
  return nullptr;
}

// After the line that says what was wrong: the usage line of the command,
// or of every command, and where to read more.
int finishUsageError(const CliCommand* command) {
  if (command) {
    fprintf(stderr, "usage: zevo-cache %s\nTry 'zevo-cache help %s' for more.\n", command->synopsis, command->name);
  } else {
    printSynopses(stderr);
    fputs("Try 'zevo-cache --help' for more.\n", stderr);
  }
  return 2;
}

// "--help" among the options of a command (before "--").
bool asksForHelp(int argc, char** argv) {
  for (int i = 0; i < argc && strcmp(argv[i], "--") != 0; ++i) {
    if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) return true;
  }
  return false;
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

// help, --help, help COMMAND and --version: on standard output, status 0.
// -1 when the arguments ask for none of them.
int runHelp(int argc, char** argv) {
  if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "help") == 0)) {
    printUsage(stdout);
    return finishOutput(0);
  }
  if (argc == 2 && strcmp(argv[1], "--version") == 0) {
    fputs("zevo-cache " ZEVO_VERSION "\n", stdout);
    return finishOutput(0);
  }
  if (argc >= 2 && strcmp(argv[1], "help") == 0) {
    const CliCommand* command = argc == 3 ? findCommand(argv[2]) : nullptr;
    if (!command) {
      if (argc == 3) {
        usageError("no such command: %.259s", argv[2]);
      } else {
        usageError("help takes one command");
      }
      return finishUsageError(nullptr);
    }
    printCommandHelp(*command, stdout);
    return finishOutput(0);
  }
  const CliCommand* command = argc >= 2 ? findCommand(argv[1]) : nullptr;
  if (command && asksForHelp(argc - 2, argv + 2)) {
    printCommandHelp(*command, stdout);
    return finishOutput(0);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  ignoreFileSizeSignal();
  int helped = runHelp(argc, argv);
  if (helped >= 0) return helped;
  if (argc < 2) {
    usageError("no command given");
    return finishUsageError(nullptr);
  }
  const CliCommand* command = findCommand(argv[1]);
  if (!command) {
    usageError("no such command: %.259s", argv[1]);
    return finishUsageError(nullptr);
  }
  Arguments arguments;
  if (!arguments.parse(argc - 2, argv + 2, command->options, command->optionCount, command->minOperands,
                       command->maxOperands, command->operandNames)) {
    usageError("%s", arguments.error());
    return finishUsageError(command);
  }
  int status = command->run(arguments, stdout);
  if (status == 2) finishUsageError(command);
  return finishOutput(status);
}
