// The raw-data items the portable core reads, built from the same sources
// as the resource script's.
#include <string.h>

#include <new>

#include "platform/platform.h"

namespace platform {

namespace {

#define MISSING_PAGE_LINE(text) text
// With its terminating NUL, as the resource holds it.
const char kMissingPage[] =
#include "res/missing_page.def"
    ;
#undef MISSING_PAGE_LINE

constexpr uint32_t kMissingPageId = 3;

}  // namespace

uint8_t* loadRawData(uint32_t id, uint32_t* size) {
  if (id != kMissingPageId) return nullptr;
  uint8_t* copy = new (std::nothrow) uint8_t[sizeof kMissingPage];
  if (!copy) return nullptr;
  memcpy(copy, kMissingPage, sizeof kMissingPage);
  if (size) *size = sizeof kMissingPage;
  return copy;
}

}  // namespace platform
