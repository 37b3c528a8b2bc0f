#include "cli/output_fields.h"

#include <string.h>

#include "cli/output_encoding.h"
#include "platform/code_page_1252.h"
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

namespace {

enum class Syntax { Tsv, Csv, Plain };

// The bytes 1252 leaves undefined, which are C1 controls once taken as
// Unicode.
bool isControl(unsigned char c, bool utf8) {
  return c < 0x20 || c == 0x7F || (utf8 && c >= 0x80 && c < 0xA0 && unicodeOf1252(c) == c);
}

// Bytes that every syntax writes as they are.
bool isPlain(unsigned char c) { return c >= 0x20 && c < 0x7F && c != '\\' && c != '"' && c != ','; }

char* putHex(char* out, char lead, unsigned char c) {
  static const char kHex[] = "0123456789ABCDEF";
  *out++ = lead;
  *out++ = kHex[c >> 4];
  *out++ = kHex[c & 15];
  return out;
}

char* putUtf8(char* out, uint32_t character) {
  if (character < 0x80) {
    *out++ = static_cast<char>(character);
  } else if (character < 0x800) {
    *out++ = static_cast<char>(0xC0 | (character >> 6));
    *out++ = static_cast<char>(0x80 | (character & 0x3F));
  } else {
    *out++ = static_cast<char>(0xE0 | (character >> 12));
    *out++ = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (character & 0x3F));
  }
  return out;
}

char* putControl(char* out, unsigned char c, Syntax syntax) {
  if (syntax == Syntax::Tsv) {
    const char letter = c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : 0;
    *out++ = '\\';
    if (!letter) return putHex(out, 'x', c);
    *out++ = letter;
    return out;
  }
  if (syntax == Syntax::Csv && (c == '\n' || c == '\r' || c == '\t')) {
    *out++ = static_cast<char>(c);
    return out;
  }
  *out++ = '?';
  return out;
}

bool needsCsvQuotes(const char* text, size_t length, FieldKind kind) {
  for (size_t i = 0; i < length; ++i) {
    char c = text[i];
    if (c == ',' || c == '"' || (kind == FieldKind::Text && (c == '\n' || c == '\r'))) return true;
  }
  return false;
}

// The bytes of a field, without the quotes a CSV field may need around it
// (`quoted`: its quotes are doubled).
char* appendBytes(char* out, const char* text, size_t length, FieldKind kind, Syntax syntax, bool quoted) {
  const bool utf8 = outputIsUtf8();
  const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* end = in + length;
  while (in < end) {
    const unsigned char* run = in;
    while (in < end && isPlain(*in)) ++in;
    memcpy(out, run, static_cast<size_t>(in - run));
    out += in - run;
    if (in == end) break;
    unsigned char c = *in++;
    if (isControl(c, utf8 && kind != FieldKind::Native)) {
      out = kind == FieldKind::Url ? putHex(out, '%', c) : putControl(out, c, syntax);
    } else if (c == '\\' && syntax == Syntax::Tsv) {
      *out++ = '\\';
      *out++ = '\\';
    } else if (c == '"' && quoted) {
      *out++ = '"';
      *out++ = '"';
    } else if (c >= 0x80 && utf8 && kind != FieldKind::Native) {
      out = putUtf8(out, unicodeOf1252(c));
    } else {
      *out++ = static_cast<char>(c);
    }
  }
  return out;
}

// Writes a field in pieces that fit a buffer on the stack.
void writeIn(FILE* out, const char* text, FieldKind kind, Syntax syntax) {
  constexpr size_t kStep = 1024;
  char buffer[kStep * kFieldGrowth];
  size_t length = strlen(text);
  const bool quoted = syntax == Syntax::Csv && needsCsvQuotes(text, length, kind);
  if (quoted) fputc('"', out);
  for (size_t done = 0; done < length; done += kStep) {
    size_t step = length - done < kStep ? length - done : kStep;
    char* end = appendBytes(buffer, text + done, step, kind, syntax, quoted);
    fwrite(buffer, 1, static_cast<size_t>(end - buffer), out);
  }
  if (quoted) fputc('"', out);
}

}  // namespace

char* appendField(char* out, const char* text, size_t length, FieldKind kind, FieldSyntax syntax) {
  if (syntax == FieldSyntax::Tsv) return appendBytes(out, text, length, kind, Syntax::Tsv, false);
  const bool quoted = needsCsvQuotes(text, length, kind);
  if (quoted) *out++ = '"';
  out = appendBytes(out, text, length, kind, Syntax::Csv, quoted);
  if (quoted) *out++ = '"';
  return out;
}

void writeTsvField(FILE* out, const char* text, FieldKind kind) { writeIn(out, text, kind, Syntax::Tsv); }

void writeCsvField(FILE* out, const char* text, FieldKind kind) { writeIn(out, text, kind, Syntax::Csv); }

void writeProgramText(FILE* out, const char* text, FieldKind kind) { writeIn(out, text, kind, Syntax::Plain); }

namespace {

void writeJsonEscape(FILE* out, uint32_t character) {
  if (character >= 0x10000) {
    character -= 0x10000;
    fprintf(out, "\\u%04x\\u%04x", 0xD800 + (character >> 10), 0xDC00 + (character & 0x3FF));
  } else {
    fprintf(out, "\\u%04x", static_cast<unsigned>(character));
  }
}

}  // namespace

void writeJsonNative(FILE* out, const char* text) {
  if (!outputIsUtf8()) {
    writeJsonString(out, text);
    return;
  }
  fputc('"', out);
  for (const char* c = text; *c;) {
    uint32_t character = 0;
    int32_t size = utf8CharacterAt(c, &character);
    if (size == 0) {
      character = unicodeOf1252(static_cast<unsigned char>(*c));
      size = 1;
    }
    if (character == '"' || character == '\\') {
      fputc('\\', out);
      fputc(static_cast<int>(character), out);
    } else if (character < 0x20 || character >= 0x7F) {
      writeJsonEscape(out, character);
    } else {
      fputc(static_cast<int>(character), out);
    }
    c += size;
  }
  fputc('"', out);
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
