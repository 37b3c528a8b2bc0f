/*
 * Fetches two image lists from the shell and builds two more from the program's own icons.
 * createImageLists stops at the first failure and leaves what it has stored in the caller's
 * variables, where destroyImageLists can find it. The caller's mark and folder handles must
 * therefore be null beforehand, because an early failure leaves them unwritten.
 */
#include "app/image_lists_win32.h"

#include <shellapi.h>

#include "resource.h"
#include "toolkit/file_helpers_win32.h"

namespace {

constexpr int kImageSize = 16;
// The image that marks a hidden domain in the tree.
constexpr int kHiddenOverlayImage = 4;
constexpr int kHiddenOverlay = 1;

HIMAGELIST systemImageList(UINT sizeFlag) {
  char programPath[MAX_PATH];
  if (!GetModuleFileNameA(nullptr, programPath, sizeof programPath)) return nullptr;
  SHFILEINFOA info = {};
  // With SHGFI_SYSICONINDEX the return value is the handle of the shell's list; the icon index put
  // in info is not used.
  return reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoA(programPath, 0, &info, sizeof info, SHGFI_SYSICONINDEX | sizeFlag));
}

HIMAGELIST createIconList(const int* iconIds, int count, int initialAndGrowth) {
  HIMAGELIST list = ImageList_Create(kImageSize, kImageSize, ILC_MASK, initialAndGrowth, initialAndGrowth);
  if (!list) return nullptr;
  for (int i = 0; i < count; ++i) {
    // An icon's index is its place in iconIds. Skipping a failed one would shift those after it,
    // so the whole list is given up.
    if (addIconToImageList(list, iconIds[i]) < 0) {
      ImageList_Destroy(list);
      return nullptr;
    }
  }
  return list;
}

}  // namespace

bool createImageLists(HIMAGELIST* smallSystem, HIMAGELIST* largeSystem, HIMAGELIST* marks, HIMAGELIST* folders) {
  *smallSystem = systemImageList(SHGFI_SMALLICON);
  *largeSystem = systemImageList(0);
  if (!*smallSystem || !*largeSystem) return false;
  static const int kMarkIcons[] = {IDI_HIDDEN, IDI_DELETED};
  *marks = createIconList(kMarkIcons, 2, 2);
  if (!*marks) return false;
  // The order fixes the image numbers: the overlay icon is fifth, index 4, which
  // kHiddenOverlayImage must match.
  static const int kFolderIcons[] = {IDI_CACHE_ROOT, IDI_SEARCH_RESULTS, IDI_FOLDER, IDI_FOLDER_OPEN,
                                     IDI_HIDDEN_OVERLAY};
  *folders = createIconList(kFolderIcons, 5, 4);
  if (!*folders) return false;
  return ImageList_SetOverlayImage(*folders, kHiddenOverlayImage, kHiddenOverlay) != FALSE;
}

void destroyImageLists(HIMAGELIST* marks, HIMAGELIST* folders) {
  if (*marks) ImageList_Destroy(*marks);
  if (*folders) ImageList_Destroy(*folders);
  *marks = nullptr;
  *folders = nullptr;
}
