#pragma once
#include <stdint.h>

#include "platform/platform.h"

// Document dates are 32-bit counts of seconds since 1970-01-01 00:00 UTC, 0
// meaning none. They become local calendar time only for display, by the
// program's own arithmetic: a four-year cycle from 1980 in which every year
// divisible by 4 is a leap year, which holds until 2100.

// The calendar record: the fields of the system's SYSTEMTIME.
using CalendarTime = platform::CalendarTime;

// Seconds; local time = UTC time - timeZoneBias. Set at start and on a
// change of the system time, on the UI thread, which also does the
// formatting that reads it.
extern int32_t timeZoneBias;

// The bias the system's reading gives: the daylight bias when daylight
// saving time is in force, the standard bias otherwise.
int32_t timeZoneBiasOf(const platform::TimeZoneReading& reading);
// Sets timeZoneBias from the system.
void readTimeZone();

// The first count the arithmetic covers (1980-01-01 00:00:00) and the last
// (2038-01-19 03:14:07, the largest signed 32-bit count).
constexpr int64_t kFirstCalendarSecond = 315532800;
constexpr int64_t kLastCalendarSecond = 0x7FFFFFFF;

// Fills the record (day of week and milliseconds 0). Counts outside the
// range above, 0 among them, give a record of zeros and false.
bool secondsToCalendar(int64_t seconds, CalendarTime* out);
