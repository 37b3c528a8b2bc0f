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
  return reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoA(programPath, 0, &info, sizeof info, SHGFI_SYSICONINDEX | sizeFlag));
}

HIMAGELIST createIconList(const int* iconIds, int count, int initialAndGrowth) {
  HIMAGELIST list = ImageList_Create(kImageSize, kImageSize, ILC_MASK, initialAndGrowth, initialAndGrowth);
  if (!list) return nullptr;
  for (int i = 0; i < count; ++i) {
    if (addIconToImageList(list, iconIds[i]) < 0) {
      ImageList_Destroy(list);
      return nullptr;
    }
  }
  return list;
}

}  // namespace

bool createImageLists(MainWindow& frame) {
  frame.smallSystemImages = systemImageList(SHGFI_SMALLICON);
  frame.largeSystemImages = systemImageList(0);
  if (!frame.smallSystemImages || !frame.largeSystemImages) return false;
  static const int kMarkIcons[] = {IDI_HIDDEN, IDI_DELETED};
  frame.markImages = createIconList(kMarkIcons, 2, 2);
  if (!frame.markImages) return false;
  static const int kFolderIcons[] = {IDI_CACHE_ROOT, IDI_SEARCH_RESULTS, IDI_FOLDER, IDI_FOLDER_OPEN,
                                     IDI_HIDDEN_OVERLAY};
  frame.folderImages = createIconList(kFolderIcons, 5, 4);
  if (!frame.folderImages) return false;
  return ImageList_SetOverlayImage(frame.folderImages, kHiddenOverlayImage, kHiddenOverlay) != FALSE;
}

void destroyImageLists(MainWindow& frame) {
  if (frame.markImages) ImageList_Destroy(frame.markImages);
  if (frame.folderImages) ImageList_Destroy(frame.folderImages);
  frame.markImages = nullptr;
  frame.folderImages = nullptr;
}
