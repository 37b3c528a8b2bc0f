/*
 * Both kinds of list are sorted; a root folder always owns its domains, while the caller decides
 * whether a domain owns its documents.
 */
#include "cache/domain.h"

#include "platform/platform.h"

namespace {

constexpr int32_t kListRoom = 10;

// A root folder's name, from the string table.
class LoadedName {
 public:
  explicit LoadedName(uint32_t id) { platform::loadString(id, text, sizeof text); }
  char text[260];
};

}  // namespace

Domain::Domain(const char* host, bool ownsDocuments)
    : ItemArray(host, kListRoom, kListRoom, Options{true, ownsDocuments, false}) {}

// The temporary LoadedName outlives the base constructor's call, so its text stays readable there.
RootFolder::RootFolder(uint32_t nameId, bool domainsOwnDocuments)
    : ItemArray(LoadedName(nameId).text, kListRoom, kListRoom, Options{true, true, true}),
      domainsOwnDocuments_(domainsOwnDocuments) {}
