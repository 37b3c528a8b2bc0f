/*
 * Sorts a command line into operands and options, the latter matched against the caller's specs.
 * parse records each option at its spec's index, where the lookups by name find it. Specs and argv
 * are pointed to, not copied, so both must stay valid while the object is read.
 */
#include "cli/arguments.h"

#include <string.h>

#include <new>

namespace {

bool isListed(const char* value, const char* const* choices) {
  if (!choices) return true;
  for (; *choices; ++choices) {
    if (strcmp(*choices, value) == 0) return true;
  }
  return false;
}

}  // namespace

int32_t Arguments::indexOf(const char* name) const {
  for (int32_t i = 0; i < specCount_; ++i) {
    if (strcmp(specs_[i].name, name) == 0) return i;
  }
  return -1;
}

const char* Arguments::value(const char* name, const char* fallback) const {
  int32_t i = indexOf(name);
  // A switch that was given has no value, so it yields the fallback too.
  return i >= 0 && given_[i] && values_[i] ? values_[i] : fallback;
}

bool Arguments::parse(int argc, char** argv, const OptionSpec* specs, int32_t specCount, int32_t minOperands,
                      int32_t maxOperands) {
  // given_ and values_ have kMaxOptions entries, indexed by spec.
  if (specCount > kMaxOptions) return false;
  specs_ = specs;
  specCount_ = specCount;
  // The operands are gathered in front of argv's own slots, in their order:
  // there are never more of them than arguments.
  operands_ = argv;
  operandCount_ = 0;
  bool optionsEnded = false;
  for (int i = 0; i < argc; ++i) {
    char* argument = argv[i];
    if (!optionsEnded && strcmp(argument, "--") == 0) {
      optionsEnded = true;
      continue;
    }
    // Only two dashes begin an option: "-" and "-x" are operands.
    if (optionsEnded || argument[0] != '-' || argument[1] != '-') {
      operands_[operandCount_++] = argument;
      continue;
    }
    int32_t spec = indexOf(argument + 2);
    if (spec < 0) return false;
    given_[spec] = true;
    if (!specs_[spec].takesValue) continue;
    // The next argument is the value whatever it looks like, even "--", which then does not end
    // the options.
    if (i + 1 >= argc || !isListed(argv[i + 1], specs_[spec].choices)) return false;
    values_[spec] = argv[++i];
  }
  if (operandCount_ < minOperands) return false;
  return maxOperands < 0 || operandCount_ <= maxOperands;
}
