#include "format/formatting.h"

#include <stdio.h>
#include <string.h>

#include "format/string_helpers.h"
#include "format/time_conversion.h"
#include "platform/platform.h"

namespace {

constexpr uint32_t kUnknownText = 9;
constexpr uint32_t kShortSizeText = 11;
constexpr uint32_t kBytesText = 12;
constexpr uint32_t kKilobytesText = 13;
constexpr uint32_t kMegabytesText = 14;

// The texts of the string table, read once.
struct Texts {
  char unknown[64];
  char shortSize[64];
  char bytes[64];
  char kilobytes[64];
  char megabytes[64];
  Texts() {
    platform::loadString(kUnknownText, unknown, sizeof unknown);
    platform::loadString(kShortSizeText, shortSize, sizeof shortSize);
    platform::loadString(kBytesText, bytes, sizeof bytes);
    platform::loadString(kKilobytesText, kilobytes, sizeof kilobytes);
    platform::loadString(kMegabytesText, megabytes, sizeof megabytes);
  }
};

const Texts& texts() {
  static const Texts instance;
  return instance;
}

// Puts the values in place of the pattern's "%s" marks in order, cut to the
// capacity. The pattern comes from the string table, so it is never handed
// to printf as a format.
void fillPattern(const char* pattern, const char* const* values, int count, char* output, int32_t capacity) {
  if (capacity <= 0) return;
  int32_t used = 0;
  int next = 0;
  auto put = [&](char c) {
    if (used < capacity - 1) output[used++] = c;
  };
  for (const char* p = pattern; *p; ++p) {
    if (p[0] == '%' && p[1] == 's' && next < count) {
      for (const char* v = values[next++]; *v; ++v) put(*v);
      ++p;
    } else {
      put(*p);
    }
  }
  output[used] = 0;
}

void formatCount(int32_t number, char* output, int32_t capacity) {
  char digits[16];
  snprintf(digits, sizeof digits, "%d", number);
  if (platform::formatNumberText(digits, 0, output, capacity) == 0) copyBounded(output, digits, capacity);
}

// A size in a power-of-two unit with hundredths cut towards zero, rounded by
// the locale to 2, 1 or 0 places so that three digits show.
void formatInUnit(int32_t size, int32_t unit, const char* pattern, char* output, int32_t capacity) {
  int32_t whole = size / unit;
  // The remainder is below 2^20, so times 100 it stays inside 32 bits.
  int32_t hundredths = static_cast<int32_t>(static_cast<int64_t>(size % unit) * 100 / unit);
  char number[24];
  snprintf(number, sizeof number, "%d.%02d", whole, hundredths);
  int32_t decimals = whole < 10 ? 2 : whole < 100 ? 1 : 0;
  char scaled[64];
  if (platform::formatNumberText(number, decimals, scaled, sizeof scaled) == 0)
    copyBounded(scaled, number, sizeof scaled);
  char exact[64];
  formatCount(size, exact, sizeof exact);
  const char* values[] = {scaled, exact};
  fillPattern(pattern, values, 2, output, capacity);
}

}  // namespace

void formatSize(int32_t size, bool shortForm, char* output, int32_t capacity) {
  if (!output || capacity <= 0) return;
  const Texts& strings = texts();
  if (shortForm) {
    // Rounded up without the overflow of size + 1023 near the largest size.
    int32_t kilobytes = size <= 0 ? 0 : size / 1024 + (size % 1024 != 0);
    char number[64];
    formatCount(kilobytes, number, sizeof number);
    const char* values[] = {number};
    fillPattern(strings.shortSize, values, 1, output, capacity);
  } else if (size < 1000) {
    char number[64];
    formatCount(size, number, sizeof number);
    const char* values[] = {number};
    fillPattern(strings.bytes, values, 1, output, capacity);
  } else if (size < 1000000) {
    formatInUnit(size, 1024, strings.kilobytes, output, capacity);
  } else {
    formatInUnit(size, 1048576, strings.megabytes, output, capacity);
  }
}

void formatDate(uint32_t time, bool shortForm, char* output, int32_t capacity) {
  if (!output || capacity <= 0) return;
  const char* unknown = texts().unknown;
  CalendarTime local;
  if (time == 0 || !secondsToCalendar(static_cast<int64_t>(time) - timeZoneBias, &local)) {
    copyBounded(output, unknown, capacity);
    return;
  }
  platform::DateForm form = shortForm ? platform::DateForm::Short : platform::DateForm::Long;
  int32_t length = platform::formatDateText(local, form, output, capacity);
  if (length == 0) {
    copyBounded(output, unknown, capacity);
    return;
  }
  // A date without its time is no answer either.
  if (length + 1 >= capacity) {
    copyBounded(output, unknown, capacity);
    return;
  }
  output[length] = ' ';
  if (platform::formatTimeText(local, !shortForm, output + length + 1, capacity - length - 1) == 0) {
    copyBounded(output, unknown, capacity);
  }
}
