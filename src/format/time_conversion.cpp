#include "format/time_conversion.h"

#include <string.h>

int32_t timeZoneBias = 0;

int32_t timeZoneBiasOf(const platform::TimeZoneReading& reading) {
  int32_t minutes =
      reading.bias + (reading.inForce == platform::ZoneTime::Daylight ? reading.daylightBias : reading.standardBias);
  return minutes * 60;
}

void readTimeZone() { timeZoneBias = timeZoneBiasOf(platform::readTimeZoneInformation()); }

bool secondsToCalendar(int64_t seconds, CalendarTime* out) {
  static const uint16_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  constexpr int32_t kHoursPerCycle = 35064;  // 1461 days, four years beginning with a leap year
  constexpr int32_t kHoursPerLeapYear = 8784;
  constexpr int32_t kHoursPerYear = 8760;

  memset(out, 0, sizeof *out);
  // Below 1980 the hours would be negative and the day of the year would
  // index the month table from before its start.
  if (seconds < kFirstCalendarSecond || seconds > kLastCalendarSecond) return false;
  int32_t s = static_cast<int32_t>(seconds - kFirstCalendarSecond);
  out->second = static_cast<uint16_t>(s % 60);
  s /= 60;
  out->minute = static_cast<uint16_t>(s % 60);
  int32_t h = s / 60;

  int32_t year = 1980 + 4 * (h / kHoursPerCycle);
  h %= kHoursPerCycle;
  if (h >= kHoursPerLeapYear) {
    h -= kHoursPerLeapYear;
    year += 1 + h / kHoursPerYear;
    h %= kHoursPerYear;
  }
  out->year = static_cast<uint16_t>(year);
  out->hour = static_cast<uint16_t>(h % 24);
  int32_t day = h / 24 + 1;

  if (year % 4 == 0) {
    if (day == 60) {
      out->month = 2;
      out->day = 29;
      return true;
    }
    if (day > 60) --day;
  }
  int month = 0;
  while (month < 11 && day > kMonthDays[month]) day -= kMonthDays[month++];
  out->month = static_cast<uint16_t>(month + 1);
  out->day = static_cast<uint16_t>(day);
  return true;
}
