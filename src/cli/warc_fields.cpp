#include "cli/warc_fields.h"

#include <stdint.h>
#include <string.h>

#include "base/byte_buffer.h"
#include "platform/code_page_1252.h"

namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The percent sign passes, so "%20" does not become "%2520". The first test also keeps a zero byte
// from strchr, which would find it as the end of its list.
bool staysInUri(unsigned char c) { return c > 0x20 && c < 0x7F && !strchr("\"<>\\^`{|}", c); }

// Every character of code page 1252 takes at most three bytes.
void appendUtf8Of(ByteBuffer& out, uint32_t character) {
  char bytes[3];
  if (character < 0x80) {
    out.append(static_cast<char>(character));
  } else if (character < 0x800) {
    bytes[0] = static_cast<char>(0xC0 | character >> 6);
    bytes[1] = static_cast<char>(0x80 | (character & 0x3F));
    out.append(bytes, 2);
  } else {
    // The euro sign, byte 0x80 in code page 1252, is U+20AC and goes out as E2 82 AC.
    bytes[0] = static_cast<char>(0xE0 | character >> 12);
    bytes[1] = static_cast<char>(0x80 | (character >> 6 & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (character & 0x3F));
    out.append(bytes, 3);
  }
}

}  // namespace

void appendUriText(ByteBuffer& out, const char* url) {
  static const char kHex[] = "0123456789ABCDEF";
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(url); *c;) {
    const unsigned char* run = c;
    while (*c && staysInUri(*c)) ++c;
    out.append(run, static_cast<int32_t>(c - run));
    if (!*c) break;
    // One byte becomes three characters: a blank, 0x20, gives "%20".
    const char escaped[3] = {'%', kHex[*c >> 4], kHex[*c & 15]};
    out.append(escaped, 3);
    ++c;
  }
}

void appendFieldText(ByteBuffer& out, const char* text) {
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
    out.append(isControl(*c) ? ' ' : static_cast<char>(*c));
  }
}

void appendUtf8Text(ByteBuffer& out, const char* text) {
  // Well-formed UTF-8 is all the conversion asks of a text before it
  // looks at its characters.
  if (utf8To1252(text, nullptr, 0) != kNotUtf8) {
    // The bytes of a longer UTF-8 sequence are all 0x80 or above, so blanking controls byte by
    // byte cannot split one.
    appendFieldText(out, text);
    return;
  }
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
    appendUtf8Of(out, isControl(*c) ? ' ' : unicodeOf1252(*c));
  }
}
