/*
 * Decides which cached documents a command handles. read takes the filter options once and refuses
 * malformed ones; each passes then tests one document, and all the filters given must agree. The
 * overloads for a Document and an IndexRecord only pick out the URL, type and two dates, so both
 * follow the same rule. The filter keeps pointers to the option texts, which must outlive it.
 */
#include "cli/document_filter.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "cache/cache_index.h"
#include "cache/document.h"
#include "extract/url.h"

namespace {

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool sameNoCase(const char* a, size_t aLength, const char* b, size_t bLength) {
  if (aLength != bLength) return false;
  for (size_t i = 0; i < aLength; ++i) {
    if (lowered(a[i]) != lowered(b[i])) return false;
  }
  return true;
}

// "*" any run, "?" one byte, ASCII letters without regard to case.
bool globMatches(const char* pattern, const char* text) {
  const char* starPattern = nullptr;
  const char* starText = nullptr;
  while (*text) {
    if (*pattern == '*') {
      // Remembers the place behind the last star and first lets the star match nothing.
      starPattern = ++pattern;
      starText = text;
    } else if (*pattern && (*pattern == '?' || lowered(*pattern) == lowered(*text))) {
      ++pattern;
      ++text;
    } else if (starPattern) {
      // On a mismatch the last star takes one byte more. "*ab" on "aab" matches 'a', fails on the
      // second 'a', then starts again there and matches. Going back to the last star is enough, so
      // no recursion is needed.
      pattern = starPattern;
      text = ++starText;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == 0;
}

// The days from 1970-01-01 to the date (proleptic Gregorian).
int64_t daysFromEpoch(int64_t year, int64_t month, int64_t day) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day falls at its end.
  year -= month <= 2;
  int64_t era = (year >= 0 ? year : year - 399) / 400;
  int64_t yearOfEra = year - era * 400;
  // March is month 0 here; (153 * m + 2) / 5 gives the days before month m, so January, m = 10,
  // starts at day 306.
  int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // A 400-year era has 146097 days, and 719468 is the count for 1970-01-01: era 4 gives 584388 and
  // the day of the era is 135080, so that date comes out as 0.
  return era * 146097 + dayOfEra - 719468;
}

// Reads exactly `digits` digits and moves the caller's pointer past them. The NUL is not a digit,
// so a short text stops the reading at its end.
bool readNumber(const char*& text, int digits, int64_t* value) {
  *value = 0;
  for (int i = 0; i < digits; ++i, ++text) {
    if (*text < '0' || *text > '9') return false;
    *value = *value * 10 + (*text - '0');
  }
  return true;
}

int64_t daysInMonth(int64_t year, int64_t month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month must already be 1 to 12, as it indexes the table; parseFilterDate checks that
  // earlier in the same condition.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool complain(const char* option, const char* value, const char* expected) {
  fprintf(stderr, "zevo-cache: --%s takes %s, not: %s\n", option, expected, value);
  return false;
}

}  // namespace

const char kFilterHelp[] =
    "  filters  of entries, list, search, save and warc, each given must pass: --host HOST (the URL's\n"
    "           host, in any case), --type TYPE (a MIME type, or image/* for every subtype),\n"
    "           --since and --until DATE (the last modification or access on or after, on or\n"
    "           before: YYYY-MM-DD[THH:MM[:SS]] UTC, a day alone its whole day, or seconds since\n"
    "           1970), --url GLOB (the whole URL, * any run, ? one byte, in any case).\n";

bool parseFilterDate(const char* text, bool endOfDay, uint32_t* seconds) {
  if (!text || !*text) return false;
  // Digits alone are seconds, so "20240101" is not taken as a day. Ten digits are enough for
  // UINT32_MAX, 4294967295, and the limit keeps strtoull from overflowing.
  if (strspn(text, "0123456789") == strlen(text)) {
    if (strlen(text) > 10) return false;
    unsigned long long value = strtoull(text, nullptr, 10);
    if (value > UINT32_MAX) return false;
    *seconds = static_cast<uint32_t>(value);
    return true;
  }
  const char* c = text;
  int64_t year, month, day, hour = 0, minute = 0, second = 0;
  // The order matters: each step runs only when the one before matched, so c is not moved past the
  // text's end.
  if (!readNumber(c, 4, &year) || *c++ != '-' || !readNumber(c, 2, &month) || *c++ != '-' || !readNumber(c, 2, &day))
    return false;
  bool timeGiven = false;
  if (*c == 'T' || *c == ' ') {
    ++c;
    timeGiven = true;
    if (!readNumber(c, 2, &hour) || *c++ != ':' || !readNumber(c, 2, &minute)) return false;
    if (*c == ':' && (++c, !readNumber(c, 2, &second))) return false;
  }
  if (*c == 'Z') ++c;
  if (*c || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59) {
    return false;
  }
  // Makes --until include its whole day: 1970-01-02 becomes 86400 + 86399 = 172799. A time that
  // was given, even 00:00, is kept.
  if (!timeGiven && endOfDay) hour = 23, minute = 59, second = 59;
  int64_t value = daysFromEpoch(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  // Dates before 1970 or past what 32 bits hold are refused, not wrapped into a wrong bound.
  if (value < 0 || value > static_cast<int64_t>(UINT32_MAX)) return false;
  *seconds = static_cast<uint32_t>(value);
  return true;
}

bool DocumentFilter::read(const Arguments& arguments) {
  static const char kDate[] = "a date as YYYY-MM-DD[THH:MM[:SS]] (UTC) or seconds since 1970";
  host_ = arguments.value("host");
  type_ = arguments.value("type");
  url_ = arguments.value("url");
  if (host_ && !*host_) return complain("host", host_, "a host name");
  if (type_ && !*type_) return complain("type", type_, "a MIME type");
  if (const char* since = arguments.value("since")) {
    hasSince_ = true;
    if (!parseFilterDate(since, false, &since_)) return complain("since", since, kDate);
  }
  if (const char* until = arguments.value("until")) {
    hasUntil_ = true;
    if (!parseFilterDate(until, true, &until_)) return complain("until", until, kDate);
  }
  return true;
}

bool DocumentFilter::passes(const char* url, const char* type, uint32_t modified, uint32_t accessed) const {
  if (host_) {
    UrlLandmarks parts;
    locateUrlLandmarks(url, &parts);
    if (!parts.host || !sameNoCase(parts.host, parts.hostLength, host_, strlen(host_))) return false;
  }
  if (type_) {
    // Parameters are dropped before comparing, so "text/html; charset=utf-8" counts as
    // "text/html". A null type gets length 0 and fails any type filter.
    const char* end = type ? type + strcspn(type, ";") : nullptr;
    while (end && end > type && (end[-1] == ' ' || end[-1] == '\t')) --end;
    size_t length = end ? static_cast<size_t>(end - type) : 0;
    size_t wanted = strlen(type_);
    bool anySubtype = wanted >= 2 && strcmp(type_ + wanted - 2, "/*") == 0;
    if (anySubtype ? length < wanted - 1 || !sameNoCase(type, wanted - 1, type_, wanted - 1)
                   : !sameNoCase(type, length, type_, wanted)) {
      return false;
    }
  }
  if (hasSince_ || hasUntil_) {
    auto within = [this](uint32_t date) {
      // A date of 0 counts as unknown and passes no bound. Both bounds must hold for the same
      // date: with 100 to 200 asked for, modified 50 and accessed 300 do not pass together.
      return date != 0 && (!hasSince_ || date >= since_) && (!hasUntil_ || date <= until_);
    };
    if (!within(modified) && !within(accessed)) return false;
  }
  return !url_ || globMatches(url_, url);
}

bool DocumentFilter::passes(const Document& document) const {
  return passes(document.name(), document.typeName(), document.lastModified(), document.lastAccessed());
}

bool DocumentFilter::passes(const IndexRecord& record, const char* url) const {
  return passes(url, record.contentType, record.lastModified, record.lastAccessed);
}
