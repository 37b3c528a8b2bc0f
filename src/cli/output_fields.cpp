/*
 * Turns cache fields into output text: strings become TSV fields or JSON strings straight on a
 * stream, and 32-bit second counts become dates in a buffer the caller owns. Both date formats
 * split the count into days, which go through the calendar conversion, and the seconds left over.
 * Small put helpers then write the parts one after another, each returning the position where the
 * next part starts.
 */
#include "cli/output_fields.h"

#include <string.h>

#include "format/code_page_1252.h"
#include "platform/platform.h"

namespace {

// Days since 1970-01-01 to the proleptic Gregorian calendar (the civil
// calendar counted in eras of 400 years), for every 32-bit count.
void civilFromDays(int64_t days, int64_t* year, unsigned* month, unsigned* day) {
  // The count moves to start at 0000-03-01, so that a leap day is the last day of its year. Day 0
  // becomes 719468: era 4, day 135080 of it, year 369 and day 306 of that year, which the lines
  // below turn into 1 January 1970.
  days += 719468;
  int64_t era = days / 146097;
  unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
  unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months are counted from March as 0, and 153 days span five of them: day 306 gives (1530 + 2) /
  // 153 = 10, which is January and belongs to the next calendar year.
  unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
  *day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  *month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  *year = static_cast<int64_t>(yearOfEra) + era * 400 + (*month <= 2 ? 1 : 0);
}

}  // namespace

void writeTsvField(FILE* out, const char* text) {
  // Runs without a tab or line break go out in one piece.
  for (;;) {
    size_t run = strcspn(text, "\t\r\n");
    fwrite(text, 1, run, out);
    if (!text[run]) return;
    // Each break gets its own space, so CR LF leaves two.
    fputc(' ', out);
    text += run + 1;
  }
}

void writeJsonString(FILE* out, const char* text) {
  fputc('"', out);
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
    switch (*c) {
      case '"':
        fputs("\\\"", out);
        break;
      case '\\':
        fputs("\\\\", out);
        break;
      case '\n':
        fputs("\\n", out);
        break;
      case '\r':
        fputs("\\r", out);
        break;
      case '\t':
        fputs("\\t", out);
        break;
      default:
        if (*c < 0x20 || *c == 0x7F) {
          fprintf(out, "\\u%04x", *c);
        } else if (*c >= 0x80) {
          fprintf(out, "\\u%04x", static_cast<unsigned>(unicodeOf1252(*c)));
        } else {
          fputc(*c, out);
        }
        break;
    }
  }
  fputc('"', out);
}

namespace {

// "00" to "99", two bytes each: a listing formats 300,000 dates.
struct TwoDigits {
  char pairs[200];
  constexpr TwoDigits() : pairs() {
    for (int i = 0; i < 100; ++i) {
      pairs[2 * i] = static_cast<char>('0' + i / 10);
      pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr TwoDigits kTwoDigits;

// The value must be below 100, as it indexes the table; no NUL is written, so the caller ends the
// text.
char* putTwoDigits(char* out, unsigned value, char separator) {
  memcpy(out, kTwoDigits.pairs + 2 * value, 2);
  out[2] = separator;
  return out + 3;
}

// A 32-bit count of seconds ends in 2106: four digits.
char* putYear(char* out, int64_t year, char separator) {
  memcpy(out, kTwoDigits.pairs + 2 * static_cast<unsigned>(year / 100), 2);
  return putTwoDigits(out + 2, static_cast<unsigned>(year % 100), separator);
}

char* putTimeOfDay(char* out, unsigned seconds, char separator) {
  out = putTwoDigits(out, seconds / 3600, ':');
  out = putTwoDigits(out, seconds / 60 % 60, ':');
  return putTwoDigits(out, seconds % 60, separator);
}

}  // namespace

void formatUtcDate(uint32_t seconds, char* buffer) {
  buffer[0] = 0;
  if (seconds == 0) return;
  int64_t year;
  unsigned month, day;
  civilFromDays(seconds / 86400, &year, &month, &day);
  char* out = putYear(buffer, year, '-');
  out = putTwoDigits(out, month, '-');
  out = putTwoDigits(out, day, 'T');
  out = putTimeOfDay(out, seconds % 86400, 'Z');
  *out = 0;
}

void formatHttpDate(uint32_t seconds, char* buffer) {
  buffer[0] = 0;
  if (seconds == 0) return;
  static const char kDays[] = "ThuFriSatSunMonTueWed";  // 1970-01-01 was a Thursday
  static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  int64_t year;
  unsigned month, day;
  uint32_t days = seconds / 86400;
  civilFromDays(days, &year, &month, &day);
  // Day 3, 1970-01-04, takes offset 9 and gives Sun.
  memcpy(buffer, kDays + 3 * (days % 7), 3);
  buffer[3] = ',';
  buffer[4] = ' ';
  char* out = putTwoDigits(buffer + 5, day, ' ');
  memcpy(out, kMonths + 3 * (month - 1), 3);
  out[3] = ' ';
  out = putYear(out + 4, year, ' ');
  out = putTimeOfDay(out, seconds % 86400, ' ');
  // Four bytes take the NUL along, which ends the text at byte 30 of the buffer.
  memcpy(out, "GMT", 4);
}

int printError(MessageCode code) {
  char text[512];
  // Out of memory is the program's message 769.
  platform::loadString(code == kOutOfMemory ? 769 : messageStringId(code), text, sizeof text);
  fprintf(stderr, "zevo-cache: %s\n", text);
  return 1;
}
