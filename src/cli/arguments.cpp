/*
 * Reads a command's arguments against its table of options. parse fills given_ and values_, two
 * arrays indexed like the table, and packs the operands to the front of argv; value looks a name
 * up through indexOf and answers from those arrays. Values and operands are pointers into argv, so
 * argv must outlive the Arguments object. A failed parse generally leaves one line in error_,
 * while usageError prints such a line and gives the exit status.
 */
#include "cli/arguments.h"

#include <stdarg.h>

#include <stdio.h>
#include <string.h>

#include <new>

namespace {

// The choices as "a, b or c".
void listChoices(const char* const* choices, char* out, size_t capacity) {
  out[0] = 0;
  size_t used = 0;
  for (int i = 0; choices[i] && used < capacity; ++i) {
    // The next entry decides the joint, as the list ends in null: a, b, c gives "a", then ", b",
    // then " or c".
    const char* joint = i == 0 ? "" : choices[i + 1] ? ", " : " or ";
    // snprintf returns the length it wanted, so after a cut `used` reaches the capacity and the
    // loop ends before `capacity - used` can wrap around.
    used += static_cast<size_t>(snprintf(out + used, capacity - used, "%s%s", joint, choices[i]));
  }
}

// The n-th word of the operand names, without the dots of a repeated one.
void operandName(const char* names, int32_t n, char* out, size_t capacity) {
  out[0] = 0;
  for (int32_t i = 0; *names; ++i) {
    size_t length = strcspn(names, " ");
    // With "DIR WORD..." n = 1 gives "WORD"; an n past the last word leaves `out` empty.
    if (i == n) {
      while (length && names[length - 1] == '.') --length;
      snprintf(out, capacity, "%.*s", static_cast<int>(length), names);
      return;
    }
    names += length;
    while (*names == ' ') ++names;
  }
}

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
  return i >= 0 && given_[i] && values_[i] ? values_[i] : fallback;
}

bool Arguments::parse(int argc, char** argv, const OptionSpec* specs, int32_t specCount, int32_t minOperands,
                      int32_t maxOperands, const char* operandNames) {
  error_[0] = 0;
  // given_ and values_ have kMaxOptions slots, so a longer table is turned down before any index
  // is used; error_ stays empty here.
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
    const bool nulShort = !optionsEnded && strcmp(argument, "-0") == 0;
    // A single dash starts an operand, so "-" for standard output and "-x" arrive as such.
    if (!nulShort && (optionsEnded || argument[0] != '-' || argument[1] != '-')) {
      // operandCount_ is at most i, so this overwrites only slots already read.
      operands_[operandCount_++] = argument;
      continue;
    }
    // "-0" is looked up as "null", so a command without that option reports it as unknown.
    const char* name = nulShort ? "null" : argument + 2;
    int32_t spec = indexOf(name);
    if (spec < 0) {
      snprintf(error_, sizeof error_, "unknown option %.259s", argument);
      return false;
    }
    given_[spec] = true;
    if (!specs_[spec].takesValue) continue;
    if (i + 1 >= argc) {
      snprintf(error_, sizeof error_, "%.259s needs a value", argument);
      return false;
    }
    // The next argument is the value whatever it looks like, even "--" or another option's name.
    if (!isListed(argv[i + 1], specs_[spec].choices)) {
      char choices[160];
      listChoices(specs_[spec].choices, choices, sizeof choices);
      // The widths keep the line whole: 40 + 7 + 159 + 6 + 100 is 312 characters, within error_'s
      // 320.
      snprintf(error_, sizeof error_, "%.40s takes %s, not %.100s", argument, choices, argv[i + 1]);
      return false;
    }
    values_[spec] = argv[++i];
  }
  if (operandCount_ < minOperands) {
    char missing[64];
    // With operandCount_ operands read, that number is also the index of the first missing one.
    operandName(operandNames, operandCount_, missing, sizeof missing);
    snprintf(error_, sizeof error_, "%s is missing", missing[0] ? missing : "an operand");
    return false;
  }
  if (maxOperands >= 0 && operandCount_ > maxOperands) {
    snprintf(error_, sizeof error_, "an operand too many: %.259s", operands_[maxOperands]);
    return false;
  }
  return true;
}

int usageError(const char* format, ...) {
  fputs("zevo-cache: ", stderr);
  va_list arguments;
  va_start(arguments, format);
  vfprintf(stderr, format, arguments);
  va_end(arguments);
  fputc('\n', stderr);
  return 2;
}
