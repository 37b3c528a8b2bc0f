#pragma once
#include <stdint.h>

// The SaveOptions word of the Settings record: which links of a saved page
// are followed (their targets saved too) and which unsaved ones point at
// the missing page, for text links and for image and media links apart.
namespace save_options {
constexpr uint32_t kTextFollowInternal = 0x01;
constexpr uint32_t kTextFollowExternal = 0x02;
constexpr uint32_t kTextReplaceBroken = 0x04;
constexpr uint32_t kMediaFollowInternal = 0x08;
constexpr uint32_t kMediaFollowExternal = 0x10;
constexpr uint32_t kMediaReplaceBroken = 0x20;
constexpr uint32_t kShortFileNames = 0x40;
constexpr uint32_t kAll = 0x7F;
constexpr uint32_t kDefault = 0x3F;
// Both classes' bits of one kind, tested once the other class's are gone.
constexpr uint32_t kFollowInternal = kTextFollowInternal | kMediaFollowInternal;
constexpr uint32_t kFollowExternal = kTextFollowExternal | kMediaFollowExternal;
constexpr uint32_t kReplaceBroken = kTextReplaceBroken | kMediaReplaceBroken;
constexpr uint32_t kTextClass = kTextFollowInternal | kTextFollowExternal | kTextReplaceBroken;
constexpr uint32_t kMediaClass = kMediaFollowInternal | kMediaFollowExternal | kMediaReplaceBroken;
}  // namespace save_options

// What to do when a local name is taken by a file this job did not write.
// The values are the control ids of the duplicate-name dialog's radio
// buttons; kForAll makes the answer hold for every later name.
namespace duplicate_answer {
constexpr uint32_t kOverwrite = 17;
constexpr uint32_t kSkip = 18;
constexpr uint32_t kAutoRename = 19;
constexpr uint32_t kForAll = 0x80;
constexpr uint32_t kChoiceMask = 0x7F;
}  // namespace duplicate_answer
