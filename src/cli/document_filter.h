#pragma once
#include <stdint.h>

#include "cli/arguments.h"

class Document;
struct IndexRecord;

// The filters list, entries, search, save and warc share: --host (a host
// name, without regard to case), --type (a MIME type without regard to
// case, its parameters left out, or "image/*" for every subtype), --since
// and --until (a date that the last modification or the last access falls
// on or after, or on or before; UTC "YYYY-MM-DD[THH:MM[:SS]]", a date alone
// meaning that whole day for --until, or seconds since 1970) and --url (a
// glob over the whole URL: "*" any run of bytes, "?" one byte, without
// regard to case). Every filter given must pass.
class DocumentFilter {
 public:
  // The filters of the arguments; false, with a line on stderr, for a
  // value that is not one (a usage error).
  bool read(const Arguments& arguments);
  bool active() const { return host_ || type_ || hasSince_ || hasUntil_ || url_; }

  bool passes(const Document& document) const;
  bool passes(const IndexRecord& record, const char* url) const;

 private:
  bool passes(const char* url, const char* type, uint32_t modified, uint32_t accessed) const;

  const char* host_ = nullptr;
  const char* type_ = nullptr;
  const char* url_ = nullptr;
  bool hasSince_ = false;
  bool hasUntil_ = false;
  uint32_t since_ = 0;
  uint32_t until_ = 0;
};

// The option specs of the filters, to be appended to a command's own.
constexpr int32_t kFilterOptionCount = 5;
// clang-format off
#define ZEVO_FILTER_OPTIONS \
  {"host", true, nullptr}, {"type", true, nullptr}, {"since", true, nullptr}, {"until", true, nullptr}, \
  {"url", true, nullptr}
// clang-format on
// The lines of the usage text that tell of the filters.
extern const char kFilterHelp[];
// The synopsis of the filters.
#define ZEVO_FILTER_SYNOPSIS "[--host HOST] [--type TYPE] [--since DATE] [--until DATE] [--url GLOB]"

// Parses a date as --since and --until take it; `endOfDay` makes a date
// without a time the last second of that day. False when it is none.
bool parseFilterDate(const char* text, bool endOfDay, uint32_t* seconds);
