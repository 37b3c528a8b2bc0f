#pragma once
#include <stdint.h>

class ItemArray;
class NamedItem;

// ItemArray::findKey, with the same answer, for a sorted list in the base
// order of names (compareItems not overridden). Where that order is the byte
// order of the names lowered through platform::collationFoldTable, every
// item between the two bounds of the halving shares with the key the lowered
// bytes both bounds share with it, so each comparison starts past them: the
// URLs of one site differ only after a long common head. Elsewhere, or for
// an unsorted list, findKey itself.
bool findKeyPastSharedPrefix(const ItemArray& items, const char* key, int32_t* index);

// ItemArray::add for such a list, with the same position: after the last
// item equal to the new one. The position, -1 when no room could be had.
int32_t addPastSharedPrefix(ItemArray* items, NamedItem* item);
