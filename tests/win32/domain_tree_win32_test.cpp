/*
 * Puts the folder tree through menu commands, flag changes and refreshes and compares its item
 * texts with expected lists. Domains are the children of the cache root, and a Search Results
 * folder can stand beside it. A change to a flag or a folder shows in the tree only after
 * refreshViews or a command that brings the views up to date, so the tests change the store first,
 * refresh, and then read the tree, the selection and the list. The first test pins down the
 * starting state that the others build on.
 */
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "resource.h"
#include "views_fixture_win32.h"

namespace {

using Texts = std::vector<std::string>;

const Texts kAlphabetical = {"10.0.0.2", "a.zoo.org", "ftp.beta.net", "images.alpha.com", "www.zoo.com"};
// The dates run in the opposite direction to kOldestFirst, which is this list read backwards.
const Texts kNewestFirst = {"images.alpha.com", "a.zoo.org", "www.zoo.com", "ftp.beta.net", "10.0.0.2"};
const Texts kOldestFirst = {"10.0.0.2", "ftp.beta.net", "www.zoo.com", "a.zoo.org", "images.alpha.com"};

UINT overlayOf(HWND tree, HTREEITEM item) {
  // The overlay number stays in its place in bits 8 to 11, so callers compare with
  // INDEXTOOVERLAYMASK(1), which is 0x100, and not with 1.
  return static_cast<UINT>(SendMessageA(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_OVERLAYMASK));
}

}  // namespace

using DomainTreeTest = ViewsTest;

TEST_F(DomainTreeTest, FirstRefreshShowsTheCacheRootWithItsFirstDomainSelected) {
  EXPECT_EQ(topLevelTexts(), Texts{"Netscape Cache"});
  EXPECT_EQ(childTexts(rootItem()), kAlphabetical);
  EXPECT_EQ(selectedText(), "10.0.0.2");
  char bar[260];
  GetWindowTextA(frame().rightBar, bar, sizeof bar);
  EXPECT_STREQ(bar, " Contents of '10.0.0.2'");
  ASSERT_EQ(listCount(), 1);
  EXPECT_EQ(cellText(0, 0), "Router") << "the selected domain was prepared on the spot";
  // Lines at the root come only with a second top-level folder.
  EXPECT_FALSE(GetWindowLongA(tree(), GWL_STYLE) & TVS_LINESATROOT);
  EXPECT_EQ(static_cast<Domain*>(folderOfItem(TreeView_GetSelection(tree()))), cacheDomain("10.0.0.2"));
  // Item and domain point to each other: the item leads to its folder, and treeItem holds the
  // item's handle, or 0 while the folder is not in the tree.
  EXPECT_EQ(cacheDomain("10.0.0.2")->treeItem, reinterpret_cast<uintptr_t>(TreeView_GetSelection(tree())));
}

TEST_F(DomainTreeTest, SortCommandsOrderTheDomainsAndNamesFollowOnlyTheHierarchy) {
  // The mode is 0 for alphabetical, 1 for hierarchical and 2 for the date, negative for newest
  // first. Only the date changes direction when repeated, from -2 to 2; a second alphabetical
  // command leaves 0. After another order has been used, the date starts again at -2.
  struct Step {
    int command;
    Texts order;
    int32_t mode;
  } steps[] = {
      // Name reflects Sort is on by default: hierarchical names read reversed.
      {IDM_SORT_DOMAINS_HIERARCHICALLY,
       {"10.0.0.2", "com.alpha.images", "com.zoo.www", "net.beta.ftp", "org.zoo.a"},
       1},
      {IDM_NAME_REFLECTS_SORT, {"10.0.0.2", "images.alpha.com", "www.zoo.com", "ftp.beta.net", "a.zoo.org"}, 1},
      {IDM_SORT_DOMAINS_BY_DATE, kNewestFirst, -2},
      {IDM_SORT_DOMAINS_BY_DATE, kOldestFirst, 2},
      {IDM_NAME_REFLECTS_SORT, kOldestFirst, 2},  // stored, no visible effect
      {IDM_SORT_DOMAINS_ALPHABETICALLY, kAlphabetical, 0},
      {IDM_SORT_DOMAINS_ALPHABETICALLY, kAlphabetical, 0},
      {IDM_SORT_DOMAINS_BY_DATE, kNewestFirst, -2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command);
    command(step.command);
    EXPECT_EQ(programSettings().domainSortMode, step.mode);
    EXPECT_EQ(childTexts(rootItem()), step.order);
  }
  EXPECT_EQ(selectedText(), "10.0.0.2") << "sorting keeps the selection";
}

TEST_F(DomainTreeTest, HidingTheSelectedDomainMovesTheSelectionOnAndDisplayAllShowsItMarked) {
  selectDomain("a.zoo.org");
  cacheDomain("a.zoo.org")->addFlags(item_flags::kHidden);
  refreshViews(kRefreshCacheRoot);
  EXPECT_EQ(childTexts(rootItem()), (Texts{"10.0.0.2", "ftp.beta.net", "images.alpha.com", "www.zoo.com"}));
  EXPECT_EQ(selectedText(), "ftp.beta.net") << "the next domain in display order";
  EXPECT_EQ(cacheDomain("a.zoo.org")->treeItem, 0u);

  selectDomain("www.zoo.com");
  cacheDomain("www.zoo.com")->addFlags(item_flags::kHidden);
  refreshViews(kRefreshCacheRoot);
  EXPECT_EQ(selectedText(), "images.alpha.com") << "the last domain gives way to the one before";
  // The list follows the selection to the new domain although only the cache root was asked to
  // refresh.
  ASSERT_EQ(listCount(), 2);

  command(IDM_DISPLAY_ALL);
  EXPECT_EQ(childTexts(rootItem()), kAlphabetical);
  HTREEITEM hidden = childNamed(rootItem(), "a.zoo.org");
  EXPECT_EQ(overlayOf(tree(), hidden), static_cast<UINT>(INDEXTOOVERLAYMASK(1)));
  EXPECT_EQ(overlayOf(tree(), childNamed(rootItem(), "10.0.0.2")), 0u);

  cacheDomain("a.zoo.org")->clearFlags(item_flags::kHidden);
  refreshViews(kRefreshCacheRoot);
  // The handle was read before the refresh and is still good because the item was updated and not
  // inserted anew.
  EXPECT_EQ(overlayOf(tree(), hidden), 0u) << "the item stays and loses its mark";
  command(IDM_DISPLAY_ALL);
  EXPECT_EQ(childTexts(rootItem()), (Texts{"10.0.0.2", "a.zoo.org", "ftp.beta.net", "images.alpha.com"}));
}

TEST_F(DomainTreeTest, FiltersTakeAwayDomainsWithNothingToShow) {
  // Each step builds on the one before. The first two turn both filters on. The fourth is ignored,
  // so switching Display All off brings back both of them together, and the last step lifts Text
  // Only: the image domain returns while the ftp one stays away.
  struct Step {
    int command;
    Texts domains;
  } steps[] = {
      {IDM_TEXT_ONLY, {"10.0.0.2", "a.zoo.org", "ftp.beta.net", "www.zoo.com"}},
      {IDM_WEB_PAGES_ONLY, {"10.0.0.2", "a.zoo.org", "www.zoo.com"}},
      {IDM_DISPLAY_ALL, kAlphabetical},  // the filters rest while everything shows
      {IDM_TEXT_ONLY, kAlphabetical},    // and their commands do nothing
      {IDM_DISPLAY_ALL, {"10.0.0.2", "a.zoo.org", "www.zoo.com"}},
      {IDM_TEXT_ONLY, {"10.0.0.2", "a.zoo.org", "images.alpha.com", "www.zoo.com"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command);
    command(step.command);
    EXPECT_EQ(childTexts(rootItem()), step.domains);
  }
}

TEST_F(DomainTreeTest, HiddenDomainsLeaveTheRootWhichStillListsTheirUnhiddenDocuments) {
  for (int32_t i = 0; i < store().cacheRoot.count(); ++i) store().cacheRoot.domain(i)->addFlags(item_flags::kHidden);
  refreshViews(kRefreshCacheRoot | kRefreshList);
  EXPECT_EQ(topLevelTexts(), Texts{"Netscape Cache"});
  EXPECT_TRUE(childTexts(rootItem()).empty());
  EXPECT_EQ(selectedText(), "Netscape Cache") << "the last domain's neighbour is its root";
  EXPECT_EQ(listCount(), 9) << "a domain's own Hidden flag does not reach its documents";

  Domain* zoo = cacheDomain("www.zoo.com");
  for (int32_t i = 0; i < zoo->count(); ++i) zoo->document(i)->addFlags(item_flags::kHidden);
  refreshViews(kRefreshCacheRoot | kRefreshList);
  EXPECT_EQ(listCount(), 6);
}

TEST_F(DomainTreeTest, SearchResultsComeAndGoWithTheirDocumentsAndLinesAtRoot) {
  RootFolder& results = store().searchResults;
  Domain* found = new Domain("www.zoo.com", false);
  ASSERT_GE(results.add(found), 0);
  // The search folder takes the same Document object that the cache holds, as the pointer
  // comparison below confirms.
  ASSERT_GE(found->add(cacheDocument("http://www.zoo.com/")), 0);
  refreshViews(kRefreshSearchResults);
  EXPECT_EQ(topLevelTexts(), (Texts{"Netscape Cache", "Search Results"}));
  EXPECT_TRUE(GetWindowLongA(tree(), GWL_STYLE) & TVS_LINESATROOT);
  EXPECT_TRUE(results.hasFlags(item_flags::kKeepInTree));
  HTREEITEM resultsItem = TreeView_GetNextSibling(tree(), rootItem());
  EXPECT_EQ(childTexts(resultsItem), Texts{"www.zoo.com"});

  // Walking the folders: Next on the cache root's last domain reaches the
  // Search Results folder; Previous from there goes back.
  selectDomain("www.zoo.com");
  command(IDM_NEXT_FOLDER);
  EXPECT_EQ(selectedText(), "Search Results");
  ASSERT_EQ(listCount(), 1);
  EXPECT_EQ(listDocument(0), cacheDocument("http://www.zoo.com/"));
  command(IDM_NEXT_FOLDER);
  EXPECT_EQ(selectedText(), "www.zoo.com");
  EXPECT_EQ(folderOfItem(TreeView_GetSelection(tree())), found);
  command(IDM_NEXT_FOLDER);
  EXPECT_EQ(selectedText(), "www.zoo.com") << "nothing after the last item";
  // The first step back reaches Search Results and the second the cache root's last domain.
  command(IDM_PREVIOUS_FOLDER);
  command(IDM_PREVIOUS_FOLDER);
  EXPECT_EQ(folderOfItem(TreeView_GetSelection(tree())), cacheDomain("www.zoo.com"));

  // A kept folder stays without documents; without the flag it goes, and
  // a selection inside it returns to the cache root's last domain.
  TreeView_SelectItem(tree(), resultsItem);
  found->removeAll();
  refreshViews(kRefreshSearchResults);
  EXPECT_TRUE(childTexts(resultsItem).empty());
  EXPECT_EQ(topLevelTexts(), (Texts{"Netscape Cache", "Search Results"}));
  // This flag alone held the empty folder. With it cleared, the next refresh takes the item away
  // and sets treeItem to 0.
  results.clearFlags(item_flags::kKeepInTree);
  refreshViews(kRefreshSearchResults | kRefreshList);
  EXPECT_EQ(topLevelTexts(), Texts{"Netscape Cache"});
  EXPECT_FALSE(GetWindowLongA(tree(), GWL_STYLE) & TVS_LINESATROOT);
  EXPECT_EQ(results.treeItem, 0u);
  EXPECT_EQ(selectedText(), "www.zoo.com");
  EXPECT_EQ(listCount(), 3);
}

TEST_F(DomainTreeTest, NeighboursWalkTheDisplayOrderAcrossBothLevels) {
  HTREEITEM root = rootItem();
  // The second argument is true for the folder before and false for the one after. A null item
  // gives null, as do both ends of the tree.
  EXPECT_EQ(neighbourFolder(nullptr, false), nullptr);
  EXPECT_EQ(neighbourFolder(root, true), nullptr) << "nothing before the cache root";
  HTREEITEM first = neighbourFolder(root, false);
  EXPECT_EQ(itemText(tree(), first), "10.0.0.2");
  EXPECT_EQ(neighbourFolder(first, true), root);
  EXPECT_EQ(itemText(tree(), neighbourFolder(first, false)), "a.zoo.org");
  HTREEITEM last = childNamed(root, "www.zoo.com");
  EXPECT_EQ(neighbourFolder(last, false), nullptr);
  // Collapsed items are walked all the same.
  TreeView_Expand(tree(), root, TVE_COLLAPSE);
  EXPECT_EQ(neighbourFolder(root, false), first);
  // A tree moves the selection to the parent when it collapses over a selected child, so the
  // selection may be on the root already; either way it ends there, and the second command finds
  // nothing before it.
  command(IDM_PREVIOUS_FOLDER);
  EXPECT_EQ(TreeView_GetSelection(tree()), root);
  command(IDM_PREVIOUS_FOLDER);
  EXPECT_EQ(TreeView_GetSelection(tree()), root);
}

TEST_F(DomainTreeTest, TheLibraryOfTheSystemKeepsTheSelectionShown) {
  // Wine's common controls carry a version from 5.80 on, which shows the
  // selection of an unfocused tree.
  EXPECT_TRUE(GetWindowLongA(tree(), GWL_STYLE) & TVS_SHOWSELALWAYS);
  DWORD style = GetWindowLongA(tree(), GWL_STYLE);
  // Compared as a whole, since a plain test of the masked value would pass with just one of the
  // three styles set.
  EXPECT_EQ(style & (TVS_HASBUTTONS | TVS_HASLINES | TVS_NOTOOLTIPS),
            static_cast<DWORD>(TVS_HASBUTTONS | TVS_HASLINES | TVS_NOTOOLTIPS));
}
