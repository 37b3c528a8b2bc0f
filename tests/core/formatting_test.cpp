/*
 * Checks the texts shown for byte counts, numbers and dates, through formatSize and formatDate as
 * well as the platform functions that give the locale's forms. Two helpers fill a buffer with 'Z',
 * call the formatter and return its text for comparison as a whole string. The dateText tests
 * depend on the global timeZoneBias and set it first. A short buffer cuts a size text, while the
 * platform functions return 0 instead.
 */
#include "format/formatting.h"

#include <gtest/gtest.h>
#include <string.h>

#include <initializer_list>
#include <string>

#include "format/time_conversion.h"
#include "platform/platform.h"

// These run on the host's en-US-like locale and, under Wine, on the prefix's
// en-US locale (LCID 0x409): both must give the same texts.
namespace {

// The fill leaves no stray zero byte behind the text, so a terminator the formatter failed to
// write would show as a mismatch.
std::string sizeText(int32_t size, bool shortForm) {
  char buffer[64];
  memset(buffer, 'Z', sizeof buffer);
  formatSize(size, shortForm, buffer, sizeof buffer);
  return buffer;
}

TEST(Formatting, SizeTexts) {
  // The short form rounds up to whole KB: 1025 gives 2, and a negative size gives 0. The long form
  // changes units at 1,000 and 1,000,000 bytes but divides by 1024 or its square, hence 0.97 KB
  // for 1000. Hundredths are cut, not rounded: 10239 / 1024 = 9.999 shows as 9.99. Dropping
  // further decimals does round: 102399 / 1024 = 99.999 is cut to 99.99, then shown as 100.0.
  const struct {
    int32_t size;
    const char* shortText;
    const char* longText;
  } cases[] = {
      {0, "0 KB", "0 Bytes"},
      {1, "1 KB", "1 Bytes"},
      {512, "1 KB", "512 Bytes"},
      {999, "1 KB", "999 Bytes"},
      {1000, "1 KB", "0.97 KB (1,000 Bytes)"},
      {1024, "1 KB", "1.00 KB (1,024 Bytes)"},
      {1025, "2 KB", "1.00 KB (1,025 Bytes)"},
      {1536, "2 KB", "1.50 KB (1,536 Bytes)"},
      {10239, "10 KB", "9.99 KB (10,239 Bytes)"},
      {10240, "10 KB", "10.0 KB (10,240 Bytes)"},
      {102399, "100 KB", "100.0 KB (102,399 Bytes)"},
      {102400, "100 KB", "100 KB (102,400 Bytes)"},
      {123456, "121 KB", "121 KB (123,456 Bytes)"},
      {999999, "977 KB", "977 KB (999,999 Bytes)"},
      {1000000, "977 KB", "0.95 MB (1,000,000 Bytes)"},
      {1023999, "1,000 KB", "0.97 MB (1,023,999 Bytes)"},
      {5000000, "4,883 KB", "4.76 MB (5,000,000 Bytes)"},
      {1234567890, "1,205,633 KB", "1,177 MB (1,234,567,890 Bytes)"},
      {2147483647, "2,097,152 KB", "2,048 MB (2,147,483,647 Bytes)"},
      {-5, "0 KB", "-5 Bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(sizeText(c.size, true), c.shortText);
    EXPECT_EQ(sizeText(c.size, false), c.longText);
  }
}

TEST(Formatting, SizeIsCutToTheCapacity) {
  char buffer[8];
  memset(buffer, 'Z', sizeof buffer);
  formatSize(1536, false, buffer, 6);
  // Six bytes hold five characters and the terminator; the byte past the capacity must stay
  // untouched.
  EXPECT_STREQ(buffer, "1.50 ");
  EXPECT_EQ(buffer[6], 'Z');
}

TEST(Formatting, NumbersInTheLocale) {
  // Rounding follows the decimal digits, not a double: 2.005 gives 2.01 although the nearest
  // double lies just below it. A carry can add a group (999.5 to 1,000), and a result of zero
  // loses its minus sign.
  const struct {
    const char* number;
    int32_t decimals;
    const char* text;
  } cases[] = {
      {"1234567", 0, "1,234,567"},  {"0", 0, "0"},          {"999", 0, "999"},    {"1000", 0, "1,000"},
      {"120.56", 0, "121"},         {"9.99", 2, "9.99"},    {"10.00", 1, "10.0"}, {"0.97", 2, "0.97"},
      {"999.5", 0, "1,000"},        {"-1234", 0, "-1,234"}, {"2.005", 2, "2.01"}, {"1.5", 3, "1.500"},
      {"99999.99", 1, "100,000.0"}, {"-0.4", 0, "0"},       {"0.005", 2, "0.01"}, {"007", 0, "7"},
  };
  for (const auto& c : cases) {
    char buffer[32];
    EXPECT_EQ(platform::formatNumberText(c.number, c.decimals, buffer, sizeof buffer),
              static_cast<int32_t>(strlen(c.text)))
        << c.number;
    EXPECT_STREQ(buffer, c.text) << c.number;
  }
  for (const char* malformed : {"", "-", "1.2.3", "12a", "1,000", " 1"}) {
    // Starts non-empty, so the empty text checked below has to come from the call.
    char buffer[32] = "x";
    EXPECT_EQ(platform::formatNumberText(malformed, 0, buffer, sizeof buffer), 0) << malformed;
    EXPECT_STREQ(buffer, "") << malformed;
  }
  // "1,234" needs six bytes with its terminator: too little room empties the text rather than
  // cutting it.
  char small[4];
  EXPECT_EQ(platform::formatNumberText("1234", 0, small, sizeof small), 0);
  EXPECT_STREQ(small, "");
}

// The capacity must stay below 80, because the byte just past it is read to prove that nothing was
// written there.
std::string dateText(uint32_t time, bool shortForm, int32_t capacity = 64) {
  char buffer[80];
  memset(buffer, 'Z', sizeof buffer);
  formatDate(time, shortForm, buffer, capacity);
  EXPECT_EQ(buffer[capacity], 'Z');
  return buffer;
}

TEST(Formatting, DateTexts) {
  timeZoneBias = 0;
  EXPECT_EQ(dateText(1709647629, true), "3/5/2024 2:07 PM");
  EXPECT_EQ(dateText(1709647629, false), "Tuesday, March 5, 2024 2:07:09 PM");
  EXPECT_EQ(dateText(315532800, true), "1/1/1980 12:00 AM");
  EXPECT_EQ(dateText(2147483647, false), "Tuesday, January 19, 2038 3:14:07 AM");
  EXPECT_EQ(dateText(951782400 + 43200, false), "Tuesday, February 29, 2000 12:00:00 PM");
}

TEST(Formatting, DatesMoveToLocalTime) {
  // Bias -2 hours (a zone east of UTC in summer time): shown two hours later.
  timeZoneBias = -7200;
  EXPECT_EQ(dateText(1709647629, true), "3/5/2024 4:07 PM");
  timeZoneBias = 5 * 3600;
  EXPECT_EQ(dateText(1709647629, true), "3/5/2024 9:07 AM");
  // Midnight on 1 January 1980 less five hours falls in 1979, so the lower limit applies to the
  // local time.
  EXPECT_EQ(dateText(315532800, true), "(Unknown)");
  // The bias is global and outlives the test; left as it was, it would shift dates in later tests
  // that don't set it.
  timeZoneBias = 0;
}

TEST(Formatting, DatesThatCannotBeShown) {
  timeZoneBias = 0;
  EXPECT_EQ(dateText(0, true), "(Unknown)");
  EXPECT_EQ(dateText(0, false), "(Unknown)");
  EXPECT_EQ(dateText(86400, true), "(Unknown)");
  EXPECT_EQ(dateText(315532799, false), "(Unknown)");
  EXPECT_EQ(dateText(0x80000000u, true), "(Unknown)");
  EXPECT_EQ(dateText(0xFFFFFFFFu, true), "(Unknown)");
  // Room for the date but not for the time: never the date alone.
  EXPECT_EQ(dateText(1709647629, true, 12), "(Unknown)");
  // "(Unknown)" takes ten bytes with its terminator: 10 holds it whole, 9 loses the bracket.
  EXPECT_EQ(dateText(1709647629, true, 10), "(Unknown)");
  EXPECT_EQ(dateText(1709647629, true, 9), "(Unknown");
  // Not even the date: "(Unknown)", cut.
  EXPECT_EQ(dateText(1709647629, true, 5), "(Unk");
}

TEST(Formatting, LocaleDateAndTimeForms) {
  // The third value is 0, yet the long form must say Tuesday, so the weekday has to follow from
  // the date.
  platform::CalendarTime time = {2024, 3, 0, 5, 14, 7, 9, 0};
  char buffer[64];
  EXPECT_EQ(platform::formatDateText(time, platform::DateForm::Short, buffer, sizeof buffer), 8);
  EXPECT_STREQ(buffer, "3/5/2024");
  EXPECT_GT(platform::formatDateText(time, platform::DateForm::Long, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "Tuesday, March 5, 2024");
  EXPECT_GT(platform::formatTimeText(time, true, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "2:07:09 PM");
  EXPECT_GT(platform::formatTimeText(time, false, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "2:07 PM");
  // The eight characters fit but their terminator does not, which counts as failure.
  EXPECT_EQ(platform::formatDateText(time, platform::DateForm::Short, buffer, 8), 0);
  platform::CalendarTime invalid = {2024, 13, 0, 1, 0, 0, 0, 0};
  EXPECT_EQ(platform::formatDateText(invalid, platform::DateForm::Short, buffer, sizeof buffer), 0);
  invalid = {2024, 1, 0, 1, 24, 0, 0, 0};
  EXPECT_EQ(platform::formatTimeText(invalid, true, buffer, sizeof buffer), 0);
}

}  // namespace
