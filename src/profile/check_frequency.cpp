/*
 * Translates between the setting and its stored number. The two numberings differ: CheckNever is 0
 * as an enum value but is stored as 2, so a cast can't replace these switches.
 */
#include "profile/check_frequency.h"

int32_t checkFrequencyNumber(CheckFrequency frequency) {
  switch (frequency) {
    case CheckNever:
      return 2;
    case CheckEveryTime:
      return 1;
    case CheckOncePerSession:
      return 0;
    case CheckUnknown:
      break;
  }
  return -1;
}

CheckFrequency checkFrequencyFromNumber(uint32_t number) {
  switch (number) {
    case 0:
      return CheckOncePerSession;
    case 1:
      return CheckEveryTime;
    case 2:
      return CheckNever;
    default:
      return CheckUnknown;
  }
}
