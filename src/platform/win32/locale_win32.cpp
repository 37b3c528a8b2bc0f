#include <stddef.h>
#include <windows.h>

#include "platform/decimal_text.h"
#include "platform/platform.h"

namespace platform {

namespace {

struct LowerTable {
  unsigned char bytes[256];
  LowerTable() {
    char text[256];
    for (int i = 0; i < 256; ++i) text[i] = static_cast<char>(i);
    // Byte 0 stays 0; CharLowerBuffA lowers the others in the ANSI code page.
    CharLowerBuffA(text + 1, 255);
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<unsigned char>(text[i]);
  }
};

UINT localeNumber(LCTYPE type, UINT fallback) {
  char text[8];
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, type, text, sizeof text) <= 0) return fallback;
  UINT value = 0;
  for (const char* p = text; *p >= '0' && *p <= '9'; ++p) value = value * 10 + static_cast<UINT>(*p - '0');
  return value;
}

// NUMBERFMT.Grouping writes the locale's grouping text "3;2;0" as 32 and
// "3;0" as 3 (a final 0 repeats the last group), while "3" alone (no
// repetition) is 30. The program always builds the format itself: with the
// default format (a null NUMBERFMT) Wine 8 gives "1234,567.00" for 1234567,
// grouping as 30 would, while a NUMBERFMT with 3 gives "1,234,567".
UINT groupingNumber() {
  char text[16];
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SGROUPING, text, sizeof text) <= 0) return 3;
  UINT value = 0;
  bool repeats = false;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') continue;
    repeats = *p == '0' && p > text && p[-1] == ';' && p[1] == 0;
    if (!repeats) value = value * 10 + static_cast<UINT>(*p - '0');
  }
  return repeats ? value : value * 10;
}

void readSeparator(LCTYPE type, char* out, int capacity, const char* fallback) {
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, type, out, capacity) <= 0) lstrcpynA(out, fallback, capacity);
}

SYSTEMTIME systemTimeOf(const CalendarTime& time) {
  SYSTEMTIME system;
  system.wYear = time.year;
  system.wMonth = time.month;
  system.wDayOfWeek = time.dayOfWeek;
  system.wDay = time.day;
  system.wHour = time.hour;
  system.wMinute = time.minute;
  system.wSecond = time.second;
  system.wMilliseconds = time.milliseconds;
  return system;
}

// The locale functions return the count with the NUL, 0 on failure (also
// when the buffer is too small).
int32_t lengthWithoutNul(int result, char* out) {
  if (result <= 0) {
    out[0] = 0;
    return 0;
  }
  return result - 1;
}

}  // namespace

const unsigned char* lowerCaseTable() {
  static const LowerTable table;
  return table.bytes;
}

bool isLetterOrDigit(char c) { return IsCharAlphaNumericA(c) != FALSE; }

int32_t formatNumberText(const char* number, int32_t decimals, char* out, int32_t capacity) {
  if (!out || capacity <= 0) return 0;
  out[0] = 0;
  char rounded[64];
  if (!roundDecimalText(number, decimals, rounded, sizeof rounded)) return 0;
  // Each separator is at most 3 characters (4 with the NUL), as the locale
  // data allows.
  char decimalSeparator[4];
  char thousandSeparator[4];
  readSeparator(LOCALE_SDECIMAL, decimalSeparator, sizeof decimalSeparator, ".");
  readSeparator(LOCALE_STHOUSAND, thousandSeparator, sizeof thousandSeparator, ",");
  NUMBERFMTA format;
  format.NumDigits = static_cast<UINT>(decimals);
  format.LeadingZero = localeNumber(LOCALE_ILZERO, 1);
  format.Grouping = groupingNumber();
  format.lpDecimalSep = decimalSeparator;
  format.lpThousandSep = thousandSeparator;
  format.NegativeOrder = localeNumber(LOCALE_INEGNUMBER, 1);
  return lengthWithoutNul(GetNumberFormatA(LOCALE_USER_DEFAULT, 0, rounded, &format, out, capacity), out);
}

int32_t formatDateText(const CalendarTime& time, DateForm form, char* out, int32_t capacity) {
  if (!out || capacity <= 0) return 0;
  SYSTEMTIME system = systemTimeOf(time);
  DWORD flags = form == DateForm::Short ? DATE_SHORTDATE : DATE_LONGDATE;
  return lengthWithoutNul(GetDateFormatA(LOCALE_USER_DEFAULT, flags, &system, nullptr, out, capacity), out);
}

int32_t formatTimeText(const CalendarTime& time, bool withSeconds, char* out, int32_t capacity) {
  if (!out || capacity <= 0) return 0;
  SYSTEMTIME system = systemTimeOf(time);
  DWORD flags = withSeconds ? 0 : TIME_NOSECONDS;
  return lengthWithoutNul(GetTimeFormatA(LOCALE_USER_DEFAULT, flags, &system, nullptr, out, capacity), out);
}

TimeZoneReading readTimeZoneInformation() {
  TimeZoneReading reading = {0, 0, 0, ZoneTime::Unknown};
  TIME_ZONE_INFORMATION information;
  DWORD kind = GetTimeZoneInformation(&information);
  if (kind == TIME_ZONE_ID_INVALID) return reading;
  reading.bias = information.Bias;
  reading.standardBias = information.StandardBias;
  reading.daylightBias = information.DaylightBias;
  if (kind == TIME_ZONE_ID_DAYLIGHT) reading.inForce = ZoneTime::Daylight;
  if (kind == TIME_ZONE_ID_STANDARD) reading.inForce = ZoneTime::Standard;
  return reading;
}

}  // namespace platform
