#pragma once
#include <stdint.h>

class Domain;
class RootFolder;

// The domain tree's rules that need no window: which folders and domains
// have something to show, how domains sort and what their items read.

// The domain sort modes of the Settings.
namespace domain_sort {
constexpr int32_t kAlphabetical = 0;
constexpr int32_t kHierarchical = 1;
constexpr int32_t kOldestFirst = 2;
constexpr int32_t kNewestFirst = -2;
}  // namespace domain_sort

// The documents that pass the exclusion mask: none while the object's own
// flags share a bit with it (a hidden domain while hidden items are
// excluded); a folder sums its domains.
int32_t visibleDocumentCount(const Domain& domain, uint32_t mask);
int32_t visibleDocumentCount(const RootFolder& folder, uint32_t mask);

// Writes every domain's latestAccess: the latest access of its documents
// that are not deleted, 0 when it has none.
void recomputeLatestAccess(RootFolder* folder);

// The tree's order of two domains in a sort mode: by name, by name with the
// labels reversed, or by latest access; a negative mode reverses the order,
// a mode out of range keeps every pair equal. Negative, 0 or positive.
int compareDomains(const Domain& a, const Domain& b, int32_t mode);

// The sort mode after one of the domain sort commands; the same mode when
// the command changes nothing.
enum class DomainSortCommand { Alphabetically, Hierarchically, ByDate };
int32_t nextDomainSortMode(int32_t mode, DomainSortCommand command);

// The text of a domain's item: its host, or the host with the labels
// reversed when the tree sorts hierarchically and the names follow the sort.
void domainItemText(const char* host, int32_t mode, bool nameReflectsSort, char* buffer, int32_t capacity);

// Whether a common-controls library of this file version (the two words of
// its fixed version record) shows a tree's selection while the tree has no
// focus, so that TVS_SHOWSELALWAYS may be asked for.
bool treeShowsSelectionAlways(uint32_t fileVersionMS, uint32_t fileVersionLS);
