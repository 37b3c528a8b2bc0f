#pragma once
#include <stdint.h>

// Netscape's document verification setting ("Verify Documents"). Only
// CheckNever lets the browser show cached documents without going on line;
// callers test against it and keep the other values to restore them later.
enum CheckFrequency : uint8_t {
  CheckNever = 0,
  CheckEveryTime = 1,
  CheckOncePerSession = 2,
  CheckUnknown = 0xFF,
};

// The number Netscape stores for a setting, in the registry ("Check Server")
// and in prefs.js alike: 2, 1 or 0; -1 for CheckUnknown and other values.
int32_t checkFrequencyNumber(CheckFrequency frequency);
// The setting a stored number stands for; CheckUnknown for other numbers.
CheckFrequency checkFrequencyFromNumber(uint32_t number);
