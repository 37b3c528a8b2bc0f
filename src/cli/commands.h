#pragma once
#include <stdint.h>
#include <stdio.h>

#include "cli/arguments.h"

// A zevo-cache command: its options and operands, the lines it adds to the
// one usage text, and what runs it once its arguments were read. `run`
// gives the exit status: 0, 1 for a failure it has reported on standard
// error, 2 for a usage error it has told with usageError (the command's
// usage line and where to read more follow it).
struct CliCommand {
  const char* name;
  const OptionSpec* options;
  int32_t optionCount;
  int32_t minOperands;
  int32_t maxOperands;      // -1: any number
  const char* synopsis;     // the line after "zevo-cache "
  const char* description;  // indented lines of the help text
  int (*run)(const Arguments& arguments, FILE* out);
  const char* operandNames;  // for the usage errors: "DIR WORD..."
};

// Every command, in the order of the usage text.
extern const CliCommand kEntriesCommand;
extern const CliCommand kListCommand;
extern const CliCommand kSearchCommand;
extern const CliCommand kSaveCommand;
extern const CliCommand kInfoCommand;
extern const CliCommand kWarcCommand;
