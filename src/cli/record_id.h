#pragma once
#include <stddef.h>
#include <stdint.h>

// Identifiers of WARC records: random (version 4) UUIDs as URNs in angle
// brackets, "<urn:uuid:xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx>", drawn from the
// system's random source. The bytes are fetched many identifiers at a time:
// an export names 100,000 records.
class RecordIdSource {
 public:
  static constexpr size_t kIdSize = 48;  // with the NUL

  // False when the system gave no random bytes.
  bool next(char id[kIdSize]);

 private:
  uint8_t pool_[16 * 256];
  size_t used_ = sizeof pool_;
};
