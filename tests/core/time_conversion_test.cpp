/*
 * Checks secondsToCalendar against a table of known dates, then against an independent day-count
 * algorithm stepped through the whole range, and last with counts outside it, which must be
 * refused. The zone tests first turn made-up readings into seconds with timeZoneBiasOf, then read
 * the real zone of the process. Those last two skip unless TZ has the value they need, so one run
 * covers at most one of them. They leave the shared timeZoneBias as readTimeZone set it.
 */
#include "format/time_conversion.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

namespace {

struct Expected {
  int year, month, day, hour, minute, second;
};

void expectCalendar(const CalendarTime& time, const Expected& e) {
  EXPECT_EQ(time.year, e.year);
  EXPECT_EQ(time.month, e.month);
  EXPECT_EQ(time.day, e.day);
  EXPECT_EQ(time.hour, e.hour);
  EXPECT_EQ(time.minute, e.minute);
  EXPECT_EQ(time.second, e.second);
  // The weekday stays 0 whatever the date: 1980-01-01 was a Tuesday.
  EXPECT_EQ(time.dayOfWeek, 0);
  EXPECT_EQ(time.milliseconds, 0);
}

TEST(TimeConversion, CalendarDates) {
  // The rows sit on edges: the last and first second of a year, leap days, 2000 as a leap century
  // year, and 2147483647, the largest signed 32-bit count.
  const struct {
    int64_t seconds;
    Expected date;
  } cases[] = {
      {315532800, {1980, 1, 1, 0, 0, 0}},      {320716799, {1980, 2, 29, 23, 59, 59}},
      {347112000, {1980, 12, 31, 12, 0, 0}},   {352252800, {1981, 3, 1, 0, 0, 0}},
      {446905800, {1984, 2, 29, 12, 30, 0}},   {473385599, {1984, 12, 31, 23, 59, 59}},
      {946684799, {1999, 12, 31, 23, 59, 59}}, {946684800, {2000, 1, 1, 0, 0, 0}},
      {951782400, {2000, 2, 29, 0, 0, 0}},     {951782400 + 86400, {2000, 3, 1, 0, 0, 0}},
      {1709647629, {2024, 3, 5, 14, 7, 9}},    {1735603201, {2024, 12, 31, 0, 0, 1}},
      {2145830400, {2037, 12, 31, 0, 0, 0}},   {2145916800, {2038, 1, 1, 0, 0, 0}},
      {2147483647, {2038, 1, 19, 3, 14, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    CalendarTime time;
    ASSERT_TRUE(secondsToCalendar(c.seconds, &time));
    expectCalendar(time, c.date);
  }
}

// Days since 1970-01-01 to a civil date (H. Hinnant's algorithm): an
// independent reference for every day of the range.
Expected civilFromSeconds(int64_t seconds) {
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  // Counts from 0000-03-01, so that a leap day ends its year. For 951782400, days is 11016 and z
  // 730484, which gives era 4 and dayOfEra 146096, the last day of a 400-year era.
  int64_t z = days + 719468;
  int64_t era = z / 146097;
  int64_t dayOfEra = z - era * 146097;
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months count from March as 0. In the same example yearOfEra is 399, dayOfYear 365 and mp 11,
  // so day is 365 - 337 + 1 = 29 and month 2.
  int64_t mp = (5 * dayOfYear + 2) / 153;
  int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the year that began the March before, hence the added one: 399
  // + 1600 + 1 = 2000.
  int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
  return {
      year, month, day, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60)};
}

TEST(TimeConversion, AgreesWithTheCivilCalendarOverTheWholeRange) {
  // Steps of 5 hours, 7 minutes and 13 seconds reach every day, hour and
  // minute over the years.
  int failures = 0;
  // The step is 18433 seconds, under a day, so no day is skipped. Five mismatches end the loop to
  // keep a broken conversion from flooding the log.
  for (int64_t seconds = kFirstCalendarSecond; seconds <= kLastCalendarSecond && failures < 5;
       seconds += 5 * 3600 + 7 * 60 + 13) {
    CalendarTime time;
    ASSERT_TRUE(secondsToCalendar(seconds, &time));
    Expected e = civilFromSeconds(seconds);
    bool same = time.year == e.year && time.month == e.month && time.day == e.day && time.hour == e.hour &&
                time.minute == e.minute && time.second == e.second;
    if (!same) {
      ADD_FAILURE() << seconds << " gave " << time.year << "-" << time.month << "-" << time.day;
      ++failures;
    }
  }
}

TEST(TimeConversion, CountsOutsideTheRangeGiveZeros) {
  for (int64_t seconds :
       {int64_t{0}, int64_t{1}, kFirstCalendarSecond - 1, int64_t{-5}, kLastCalendarSecond + 1, int64_t{0xFFFFFFFF}}) {
    CalendarTime time;
    // The filler proves that a refused count overwrites the whole struct, since memcmp compares
    // every byte.
    memset(&time, 0x55, sizeof time);
    EXPECT_FALSE(secondsToCalendar(seconds, &time)) << seconds;
    CalendarTime zeros = {};
    EXPECT_EQ(memcmp(&time, &zeros, sizeof time), 0) << seconds;
  }
}

TEST(TimeConversion, BiasFromTheZoneReading) {
  using platform::ZoneTime;
  // Readings are in minutes, the result in seconds: (300 - 60) * 60 = 14400 in daylight time. With
  // Unknown the standard bias counts: (300 + 10) * 60 = 18600.
  const struct {
    platform::TimeZoneReading reading;
    int32_t bias;
  } cases[] = {
      {{-60, 0, -60, ZoneTime::Daylight}, -7200}, {{-60, 0, -60, ZoneTime::Standard}, -3600},
      {{300, 0, -60, ZoneTime::Daylight}, 14400}, {{300, 0, -60, ZoneTime::Standard}, 18000},
      {{300, 10, -60, ZoneTime::Unknown}, 18600}, {{0, 0, 0, ZoneTime::Unknown}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(timeZoneBiasOf(c.reading), c.bias);
}

// The zone comes from the environment of the run (TZ, which Wine follows):
// the separate time_zone.* tests run these with UTC and with EST5EDT.
const char* zoneOfRun() {
  const char* zone = getenv("TZ");
  return zone ? zone : "";
}

TEST(TimeZone, UniversalTime) {
  if (strcmp(zoneOfRun(), "UTC") != 0) GTEST_SKIP() << "runs with TZ=UTC";
  platform::TimeZoneReading reading = platform::readTimeZoneInformation();
  EXPECT_EQ(reading.bias, 0);
  EXPECT_NE(reading.inForce, platform::ZoneTime::Daylight);
  // A wrong value set beforehand shows that readTimeZone really stores the 0.
  timeZoneBias = 12345;
  readTimeZone();
  EXPECT_EQ(timeZoneBias, 0);
}

TEST(TimeZone, EasternTime) {
  if (strcmp(zoneOfRun(), "EST5EDT") != 0) GTEST_SKIP() << "runs with TZ=EST5EDT";
  platform::TimeZoneReading reading = platform::readTimeZoneInformation();
  EXPECT_EQ(reading.bias, 300);
  EXPECT_EQ(reading.standardBias, 0);
  EXPECT_EQ(reading.daylightBias, -60);
  // The choice below would take Unknown for standard time, so it is ruled out first.
  ASSERT_NE(reading.inForce, platform::ZoneTime::Unknown);
  readTimeZone();
  EXPECT_EQ(timeZoneBias, reading.inForce == platform::ZoneTime::Daylight ? 4 * 3600 : 5 * 3600);
}

}  // namespace
