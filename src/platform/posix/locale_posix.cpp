// Locale and time on Linux, following what the Win32 side gives on an
// en-US system with code page 1252: groups of three digits with ",", "." as
// the decimal separator, dates as "3/5/2024" and "Tuesday, March 5, 2024",
// times as "2:07:09 PM". The time zone is the process's TZ.
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "platform/decimal_text.h"
#include "platform/platform.h"
#include "platform/posix/text_posix.h"

namespace platform {

namespace {

// Turns calendar values and decimal strings into fixed en-US text, classifies and lowers single
// bytes, and measures the time zone's offsets. Given a usable buffer, the formatters first empty
// it, check or round their input, then deliver the whole text or nothing; they return its length
// without the NUL, so 0 means failure. The state kept between calls is the lower-case table, built
// on first use, and the C library's zone data, which must be loaded before local times are read.
struct LowerTable {
  unsigned char bytes[256];
  LowerTable() {
    for (int i = 0; i < 256; ++i) bytes[i] = foldByte(static_cast<char>(i));
  }
};

// Letters of code page 1252 beyond ASCII, as the system classes them: the
// accented letters, the ligatures and the letter-like signs (the modifier
// circumflex 0x88 among them).
bool isHighLetter(unsigned char c) {
  switch (c) {
    case 0x83:
    case 0x88:
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB5:
    case 0xBA:
      return true;
    default:
      // From 0xC0 up, only the multiplication sign 0xD7 and the division sign 0xF7 are not
      // letters.
      return c >= 0xC0 && c != 0xD7 && c != 0xF7;
  }
}

// `text` must have its NUL at text[length], because that byte is copied too: 5 characters need a
// capacity of 6.
bool copyWhole(const char* text, size_t length, char* out, int32_t capacity) {
  if (!out || capacity <= 0) return false;
  out[0] = 0;
  if (length + 1 > static_cast<size_t>(capacity)) return false;
  memcpy(out, text, length + 1);
  return true;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool isValidDate(const CalendarTime& time) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be checked before it indexes kDays below.
  if (time.year < 1601 || time.year > 30827 || time.month < 1 || time.month > 12 || time.day < 1) return false;
  int days = kDays[time.month - 1] + (time.month == 2 && isLeapYear(time.year) ? 1 : 0);
  return time.day <= days;
}

bool isValidTime(const CalendarTime& time) {
  return time.hour < 24 && time.minute < 60 && time.second < 60 && time.milliseconds < 1000;
}

// Sakamoto's method; 0 is Sunday.
int dayOfWeek(const CalendarTime& time) {
  static const int kOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count with the previous year, so a leap day falls at that year's end. For
  // March 5, 2024: 2024 + 506 - 20 + 5 + 2 + 5 = 2522, and 2522 % 7 = 2, a Tuesday.
  int year = time.year - (time.month < 3 ? 1 : 0);
  return (year + year / 4 - year / 100 + year / 400 + kOffsets[time.month - 1] + time.day) % 7;
}

// snprintf returns the length it wanted, so a length equal to the capacity already means a cut
// text; that is cleared instead of being returned in part.
int32_t finish(int length, char* out, int32_t capacity) {
  if (length < 0 || length >= capacity) {
    out[0] = 0;
    return 0;
  }
  return length;
}

// Minutes west of UTC (the Win32 sign) in force at `when`.
int32_t minutesWest(time_t when, bool* isDaylight) {
  struct tm local;
  if (!localtime_r(&when, &local)) {
    *isDaylight = false;
    return 0;
  }
  *isDaylight = local.tm_isdst > 0;
  // tm_gmtoff counts seconds east of UTC, hence the minus: 3600 gives -60, -18000 gives 300.
  return static_cast<int32_t>(-local.tm_gmtoff / 60);
}

}  // namespace

const unsigned char* lowerCaseTable() {
  static const LowerTable table;
  return table.bytes;
}

bool isLetterOrDigit(char c) {
  // A plain char may be signed, and bytes from 0x80 up would then fail the range checks.
  unsigned char byte = static_cast<unsigned char>(c);
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte == 0xB2 ||
         byte == 0xB3 || byte == 0xB9 || isHighLetter(byte);
}

int32_t formatNumberText(const char* number, int32_t decimals, char* out, int32_t capacity) {
  if (!out || capacity <= 0) return 0;
  out[0] = 0;
  char rounded[64];
  if (!roundDecimalText(number, decimals, rounded, sizeof rounded)) return 0;
  const char* digits = rounded[0] == '-' ? rounded + 1 : rounded;
  size_t integerCount = strcspn(digits, ".");
  // Room for the 63 characters `rounded` can hold, plus at most 20 commas and the NUL.
  char text[96];
  size_t length = 0;
  if (digits != rounded) text[length++] = '-';
  for (size_t i = 0; i < integerCount; ++i) {
    // A comma goes in where a multiple of three digits remains: "-1234567.50" has 7 integer
    // digits, so commas precede the digits at 1 and 4, giving "-1,234,567.50".
    if (i > 0 && (integerCount - i) % 3 == 0) text[length++] = ',';
    text[length++] = digits[i];
  }
  // Appends the fraction with its point, or just the NUL that copyWhole needs.
  strcpy(text + length, digits + integerCount);
  length += strlen(digits + integerCount);
  return copyWhole(text, length, out, capacity) ? static_cast<int32_t>(length) : 0;
}

int32_t formatDateText(const CalendarTime& time, DateForm form, char* out, int32_t capacity) {
  static const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
  static const char* const kDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  if (!out || capacity <= 0) return 0;
  out[0] = 0;
  // Guards the month index and dayOfWeek, which check nothing themselves.
  if (!isValidDate(time)) return 0;
  int length = form == DateForm::Short
                   ? snprintf(out, static_cast<size_t>(capacity), "%u/%u/%u", time.month, time.day, time.year)
                   : snprintf(out, static_cast<size_t>(capacity), "%s, %s %u, %u", kDays[dayOfWeek(time)],
                              kMonths[time.month - 1], time.day, time.year);
  return finish(length, out, capacity);
}

int32_t formatTimeText(const CalendarTime& time, bool withSeconds, char* out, int32_t capacity) {
  if (!out || capacity <= 0) return 0;
  out[0] = 0;
  if (!isValidTime(time)) return 0;
  // Hours 0 and 12 both show as 12, and 14 as 2.
  unsigned hour = time.hour % 12 == 0 ? 12u : time.hour % 12u;
  const char* marker = time.hour < 12 ? "AM" : "PM";
  int length = withSeconds ? snprintf(out, static_cast<size_t>(capacity), "%u:%02u:%02u %s", hour, time.minute,
                                      time.second, marker)
                           : snprintf(out, static_cast<size_t>(capacity), "%u:%02u %s", hour, time.minute, marker);
  return finish(length, out, capacity);
}

TimeZoneReading readTimeZoneInformation() {
  // localtime_r, unlike localtime, need not read TZ itself.
  tzset();
  TimeZoneReading reading = {0, 0, 0, ZoneTime::Unknown};
  time_t now = time(nullptr);
  bool daylightNow = false;
  int32_t current = minutesWest(now, &daylightNow);
  // The standard and the daylight offsets are those in force at some time
  // of this year: sample its months.
  bool hasStandard = false;
  bool hasDaylight = false;
  int32_t standard = current;
  int32_t daylight = current;
  for (int month = 0; month < 12; ++month) {
    bool isDaylight = false;
    // Steps back from now by 31 days, as far as 341 days; the latest reading of each kind is kept.
    int32_t west = minutesWest(now - static_cast<time_t>(month) * 31 * 24 * 3600, &isDaylight);
    if (isDaylight && !hasDaylight) {
      daylight = west;
      hasDaylight = true;
    } else if (!isDaylight && !hasStandard) {
      standard = west;
      hasStandard = true;
    }
  }
  reading.bias = hasStandard ? standard : current;
  if (hasDaylight) {
    // Relative to the bias: 300 in standard and 240 in daylight time give -60. Without any
    // daylight sample it stays 0 and the zone Unknown.
    reading.daylightBias = daylight - reading.bias;
    reading.inForce = daylightNow ? ZoneTime::Daylight : ZoneTime::Standard;
  }
  return reading;
}

}  // namespace platform
