/*
 * Decides what the domain tree shows and in what order, working on the store objects alone. A sort
 * mode carries its direction in its sign, so one comparison serves both directions. The date
 * comparison reads latestAccess as recomputeLatestAccess last left it; that function has to run
 * before a sort by date, or the order follows old dates.
 */
#include "views/domain_order.h"

#include "base/named_item.h"
#include "cache/domain.h"
#include "cache/store_lock.h"
#include "format/string_helpers.h"

namespace {

// What reverseHostName writes into: a host name never needs more.
constexpr int32_t kReversedNameCapacity = 260;

int compareReversedNames(const char* a, const char* b) {
  char reversedA[kReversedNameCapacity];
  char reversedB[kReversedNameCapacity];
  reverseHostName(reversedA, a, sizeof reversedA);
  reverseHostName(reversedB, b, sizeof reversedB);
  return compareNoCase(reversedA, reversedB);
}

int compareInMode(const Domain& a, const Domain& b, int32_t magnitude) {
  switch (magnitude) {
    case domain_sort::kAlphabetical:
      return compareNoCase(a.name(), b.name());
    case domain_sort::kHierarchical:
      return compareReversedNames(a.name(), b.name());
    case domain_sort::kOldestFirst:
      // The signed difference of the two dates, as 32-bit values: dates
      // more than 68 years apart would wrap, and cached dates never are.
      return static_cast<int32_t>(a.latestAccess - b.latestAccess);
    default:
      return 0;
  }
}

}  // namespace

int32_t visibleDocumentCount(const Domain& domain, uint32_t mask) {
  // The preparing worker changes bits of the same flags words meanwhile.
  if (lockedFlags(domain) & mask) return 0;
  // An empty mask excludes nothing, so the documents need no walk.
  if (mask == 0) return domain.count();
  int32_t visible = 0;
  for (int32_t i = 0; i < domain.count(); ++i) {
    if (!(lockedFlags(*domain.document(i)) & mask)) ++visible;
  }
  return visible;
}

int32_t visibleDocumentCount(const RootFolder& folder, uint32_t mask) {
  if (folder.flags() & mask) return 0;
  int32_t visible = 0;
  for (int32_t i = 0; i < folder.count(); ++i) visible += visibleDocumentCount(*folder.domain(i), mask);
  return visible;
}

void recomputeLatestAccess(RootFolder* folder) {
  for (int32_t i = 0; i < folder->count(); ++i) {
    Domain* domain = folder->domain(i);
    // A domain whose documents are all deleted keeps 0 and so sorts as the oldest.
    uint32_t latest = 0;
    for (int32_t j = 0; j < domain->count(); ++j) {
      const Document* document = domain->document(j);
      if (!(lockedFlags(*document) & item_flags::kDeleted) && document->lastAccessed() > latest) {
        latest = document->lastAccessed();
      }
    }
    domain->latestAccess = latest;
  }
}

int compareDomains(const Domain& a, const Domain& b, int32_t mode) {
  // Widened so that the most negative mode has a magnitude too (out of range).
  int64_t magnitude = mode < 0 ? -static_cast<int64_t>(mode) : mode;
  // Mode -2 has magnitude 2: the oldest-first result is computed and then negated, which gives
  // newest first. Mode 3 gives 0 for every pair.
  int result = magnitude > domain_sort::kOldestFirst ? 0 : compareInMode(a, b, static_cast<int32_t>(magnitude));
  return mode < 0 ? -result : result;
}

int32_t nextDomainSortMode(int32_t mode, DomainSortCommand command) {
  switch (command) {
    case DomainSortCommand::Alphabetically:
      return domain_sort::kAlphabetical;
    case DomainSortCommand::Hierarchically:
      return domain_sort::kHierarchical;
    case DomainSortCommand::ByDate:
      // Repeating the command flips the direction, 2 to -2 and back; coming from another mode it
      // starts with the newest.
      if (mode == domain_sort::kOldestFirst || mode == domain_sort::kNewestFirst) return -mode;
      return domain_sort::kNewestFirst;
  }
  return mode;
}

void domainItemText(const char* host, int32_t mode, bool nameReflectsSort, char* buffer, int32_t capacity) {
  if (mode == domain_sort::kHierarchical && nameReflectsSort) {
    reverseHostName(buffer, host, capacity);
  } else {
    copyBounded(buffer, host, capacity);
  }
}

bool treeShowsSelectionAlways(uint32_t fileVersionMS, uint32_t fileVersionLS) {
  if (fileVersionMS == 0x00040000u && fileVersionLS >= 0x000104D2u) return true;
  uint32_t build = fileVersionLS & 0xFFFF;
  uint32_t release = fileVersionLS >> 16;
  // Either half of the low word is enough: 0x00040048 with 0x0C260001 has release 3110 and build
  // 1, and passes by its release.
  return fileVersionMS >= 0x00040046u && (build >= 1115 || release >= 1144);
}
