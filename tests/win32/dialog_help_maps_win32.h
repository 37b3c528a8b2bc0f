#pragma once
// Every pair of the dialogs' help maps, as the program's resources hold
// them (the test programs link the same resource script).
#include <windows.h>

#include <vector>

#include "resource.h"
#include "toolkit/file_helpers_win32.h"

struct DialogHelpPair {
  int map;
  DWORD control;
  DWORD context;
};

// In resource order; a map that cannot be loaded is left out (its pair
// count then falls short).
inline std::vector<DialogHelpPair> dialogHelpPairs() {
  std::vector<DialogHelpPair> pairs;
  for (int map : {IDR_HELP_MAP_SAVE_OPTIONS, IDR_HELP_MAP_PROPERTIES, IDR_HELP_MAP_FIND, IDR_HELP_MAP_SEARCH,
                  IDR_HELP_MAP_PREFERENCES}) {
    uint8_t* data = loadResourceData(map);
    if (!data) continue;
    for (const DWORD* pair = reinterpret_cast<const DWORD*>(data); pair[0] || pair[1]; pair += 2)
      pairs.push_back({map, pair[0], pair[1]});
    releaseResourceData(data);
  }
  return pairs;
}

// The five maps hold 45 pairs.
constexpr size_t kDialogHelpPairCount = 45;
