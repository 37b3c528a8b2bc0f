#pragma once
#include <stdint.h>

// How every zevo-cache command reads its arguments: options first or mixed
// with the operands, "--name" for a switch, "--name VALUE" for an option
// that takes a value (one of `choices` when they are given), "--" ends the
// options. An option given twice keeps its last value. "-0" stands for
// "--null" where a command has that option.
struct OptionSpec {
  const char* name;  // without the leading "--"
  bool takesValue;
  const char* const* choices;  // null-terminated, or null for any value
};

constexpr int32_t kMaxOptions = 16;

class Arguments {
 public:
  // False on a usage error: an unknown option, a missing or unlisted value,
  // fewer operands than minOperands or more than maxOperands (-1: any).
  // `operandNames` names the operands for the error ("DIR WORD...").
  bool parse(int argc, char** argv, const OptionSpec* specs, int32_t specCount, int32_t minOperands,
             int32_t maxOperands, const char* operandNames = "");
  // What was wrong, on one line, after parse returned false.
  const char* error() const { return error_; }

  bool has(const char* name) const { return indexOf(name) >= 0 && given_[indexOf(name)]; }
  // The option's value, or `fallback` when it was not given.
  const char* value(const char* name, const char* fallback = nullptr) const;
  int32_t operandCount() const { return operandCount_; }
  char* operand(int32_t i) const { return operands_[i]; }
  char** operands() const { return operands_; }

 private:
  int32_t indexOf(const char* name) const;

  const OptionSpec* specs_ = nullptr;
  int32_t specCount_ = 0;
  bool given_[kMaxOptions] = {};
  const char* values_[kMaxOptions] = {};
  char** operands_ = nullptr;
  int32_t operandCount_ = 0;
  char error_[320] = {};
};

// Tells what was wrong with the arguments on one line of standard error;
// the exit status of a usage error, 2.
int usageError(const char* format, ...) __attribute__((format(printf, 1, 2)));
