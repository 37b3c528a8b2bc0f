/*
 * Keeps a combo box's recent entries in the registry, as one value per letter and a string of
 * letters that gives their order. loadHistory fills the box in that order and ties each added
 * entry to its letter through the item data. addToHistory uses that letter to find the current
 * text in the stored order, lets updateMruOrder work out the new order, and writes back what
 * changed. The order is read again for every update, so it may differ from the one the box was
 * filled with.
 */
#include "app/history_win32.h"

#include <stdio.h>

#include "app/mru_list.h"
#include "app/settings_registry_win32.h"
#include "format/string_helpers.h"

namespace {

constexpr const char* kOrderValue = "MRUList";
constexpr int32_t kEntryCapacity = 260;

void letterName(char letter, char (&name)[2]) {
  name[0] = letter;
  name[1] = 0;
}

bool openList(const char* listName, bool forWriting, RegistryKey* list) {
  RegistryKey program;
  if (forWriting) {
    return program.create(RegistryRoot::CurrentUser, kProgramKey, KEY_CREATE_SUB_KEY) &&
           list->create(program.get(), listName, KEY_QUERY_VALUE | KEY_SET_VALUE);
  }
  return program.open(RegistryRoot::CurrentUser, kProgramKey, KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS) &&
         list->open(program.get(), listName, KEY_QUERY_VALUE);
}

// The stored order; empty when it is missing or longer than 26 letters.
void readOrder(const RegistryKey& list, char (&order)[kMruMaxLetters + 1]) {
  if (!list.readString(kOrderValue, order, sizeof order)) order[0] = 0;
}

// The order position of the combo box's entry: by the letter it was loaded
// with, and only while that letter still holds the same text. -1 for none.
int32_t orderPositionOf(HWND comboBox, LRESULT entry, const char* text, const RegistryKey& list, const char* order) {
  // The text is not in the combo box's list, so it is handled as a new entry.
  if (entry == CB_ERR) return -1;
  LRESULT data = SendMessageA(comboBox, CB_GETITEMDATA, static_cast<WPARAM>(entry), 0);
  // A combo box filled by other means has no letters: its positions are
  // taken as order positions.
  if (data == CB_ERR || data < 'a' || data > 'z') return entry <= static_cast<LRESULT>(kMruMaxLetters) ? entry : -1;
  char letter = static_cast<char>(data);
  int32_t position = findMruLetter(order, letter);
  // The letter may have left the stored order since the combo box was filled.
  if (position < 0) return -1;
  char name[2];
  letterName(letter, name);
  char stored[kEntryCapacity];
  // Another running copy may have given the letter a different text; moving it would then promote
  // the wrong entry. Case is ignored here, as it is by CB_FINDSTRINGEXACT.
  if (!list.readString(name, stored, sizeof stored) || compareNoCase(stored, text) != 0) return -1;
  return position;
}

}  // namespace

int32_t loadHistory(const char* listName, HWND comboBox) {
  SendMessageA(comboBox, CB_RESETCONTENT, 0, 0);
  RegistryKey list;
  char order[kMruMaxLetters + 1] = "";
  if (openList(listName, false, &list)) readOrder(list, order);
  int32_t count = 0;
  for (; order[count]; ++count) {
    char name[2];
    letterName(order[count], name);
    char text[kEntryCapacity];
    // Skipped letters still count: the order "cab" with an empty value for a adds two entries,
    // holding c and b, and returns 3.
    if (!list.readString(name, text, sizeof text) || !text[0]) continue;
    LRESULT entry = SendMessageA(comboBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (entry >= 0) {
      SendMessageA(comboBox, CB_SETITEMDATA, static_cast<WPARAM>(entry),
                   static_cast<LPARAM>(static_cast<unsigned char>(order[count])));
    }
  }
  if (count > 0) SendMessageA(comboBox, CB_SETCURSEL, 0, 0);
  return count;
}

void addToHistory(const char* listName, int32_t maximum, HWND comboBox) {
  char text[kEntryCapacity];
  GetWindowTextA(comboBox, text, sizeof text);
  // The start index -1 searches the whole list for an entry equal to the full text.
  LRESULT entry = SendMessageA(comboBox, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  RegistryKey list;
  if (!openList(listName, true, &list)) return;
  char order[kMruMaxLetters + 1];
  readOrder(list, order);
  MruUpdate update = updateMruOrder(order, orderPositionOf(comboBox, entry, text, list, order), maximum);
  if (!update.changed) return;
  if (update.letterForText) {
    char name[2];
    letterName(update.letterForText, name);
    // The text is written before the order, so that a new letter is not listed while its value is
    // still missing.
    list.writeString(name, text);
  }
  list.writeString(kOrderValue, update.order);
  if (update.order[0]) SendMessageA(comboBox, CB_SETCURSEL, 0, 0);
}
