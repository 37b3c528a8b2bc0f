#include "app/mru_list.h"

#include <string.h>

namespace {

bool letterInUse(const char* order, int32_t length, char letter) {
  return memchr(order, letter, static_cast<size_t>(length)) != nullptr;
}

// The first letter from 'a' on that the order does not hold. With a sound
// order this is 'a' + length; a damaged one (letters missing or repeated)
// must still not make a new entry overwrite an existing one.
char firstFreeLetter(const char* order, int32_t length) {
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    if (!letterInUse(order, length, letter)) return letter;
  }
  return 0;
}

}  // namespace

int32_t findMruLetter(const char* order, char letter) {
  const char* found = order && letter ? strchr(order, letter) : nullptr;
  return found ? static_cast<int32_t>(found - order) : -1;
}

MruUpdate updateMruOrder(const char* order, int32_t existingIndex, int32_t maximum) {
  MruUpdate update = {};
  int32_t length = 0;
  if (order) {
    while (order[length] && length < kMruMaxLetters) ++length;
    memcpy(update.order, order, static_cast<size_t>(length));
  }
  if (existingIndex == 0 && length > 0) return update;
  if (maximum > kMruMaxLetters) maximum = kMruMaxLetters;
  if (maximum < 1) maximum = 1;

  int32_t position = existingIndex;
  int32_t kept = length;
  if (position < 0 || position >= length) {
    char letter = length < maximum ? firstFreeLetter(update.order, length) : 0;
    if (letter) {
      update.order[length] = letter;
      position = length;
      kept = length + 1;
    } else {
      position = length - 1;
    }
    update.letterForText = update.order[position];
  }
  char moved = update.order[position];
  memmove(update.order + 1, update.order, static_cast<size_t>(position));
  update.order[0] = moved;
  update.order[kept] = 0;
  update.changed = true;
  return update;
}
