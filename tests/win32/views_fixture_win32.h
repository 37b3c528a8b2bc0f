#pragma once
// The real main window over a store of the test's own, loaded from a
// fixture cache without the preparing worker (a selected domain is then
// prepared on the UI thread), with readers of what the two panes show.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cache/cache_loader.h"
#include "cache/document_store.h"
#include "main_window_fixture_win32.h"
#include "pane_reading_win32.h"
#include "test_paths.h"
#include "views/document_list_win32.h"
#include "views/domain_tree_win32.h"
#include "views/viewed_store.h"

class ViewsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    std::string folder = makeScratchFolder();
    scratch_ = folder;
    directory_ = cacheDirectoryFor(folder);
    source_.reset(new FixedCacheDirectory(directory_.c_str()));
    store_.reset(new DocumentStore(joinPath(folder, "ZEVO.INI").c_str()));
    ASSERT_EQ(store_->status(), 0);
    store_->directorySource = source_.get();
    ASSERT_EQ(loadDocuments(store_.get()), 0);
    setViewedStore(store_.get());
    showStore();
  }
  // How the loaded store first comes into the panes.
  virtual void showStore() { refreshViews(kRefreshCacheRoot | kRefreshSearchResults | kRefreshList); }

  void TearDown() override {
    // The tree's items refer to the store's domains until the window goes.
    MainWindowTest::TearDown();
    setViewedStore(nullptr);
  }

  virtual const char* cacheName() const { return "views_hosts"; }
  // The cache the store loads: the fixture itself, or for a test that
  // changes its files a copy in the test's scratch folder.
  virtual std::string cacheDirectoryFor(const std::string& scratchFolder) {
    (void)scratchFolder;
    return fixturePath(cacheName());
  }
  const std::string& cacheDirectory() const { return directory_; }
  // The test's scratch folder (a second makeScratchFolder would empty it).
  const std::string& scratchFolder() const { return scratch_; }

  DocumentStore& store() { return *store_; }
  HWND tree() const { return frame().tree; }
  HWND list() const { return frame().list; }

  static std::string itemText(HWND tree, HTREEITEM item) { return treeItemText(tree, item); }
  std::vector<std::string> childTexts(HTREEITEM parent) const { return treeChildTexts(tree(), parent); }
  std::vector<std::string> topLevelTexts() const { return childTexts(TVI_ROOT); }
  HTREEITEM rootItem() const { return TreeView_GetRoot(tree()); }
  HTREEITEM childNamed(HTREEITEM parent, const std::string& text) const { return treeChildNamed(tree(), parent, text); }
  std::string selectedText() const {
    HTREEITEM item = TreeView_GetSelection(tree());
    return item ? itemText(tree(), item) : std::string("(none)");
  }
  void selectDomain(const std::string& host) {
    HTREEITEM item = childNamed(rootItem(), host);
    ASSERT_NE(item, nullptr) << host;
    TreeView_SelectItem(tree(), item);
  }
  void selectCacheRoot() { TreeView_SelectItem(tree(), rootItem()); }

  int listCount() const { return static_cast<int>(SendMessageA(list(), LVM_GETITEMCOUNT, 0, 0)); }
  std::string cellText(int item, int column) const {
    char text[260] = "";
    LVITEMA read = {};
    read.iSubItem = column;
    read.pszText = text;
    read.cchTextMax = sizeof text;
    SendMessageA(list(), LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&read));
    return text;
  }
  Document* listDocument(int item) const { return listItemDocument(list(), item); }
  std::vector<std::string> listUrls() const { return listItemUrls(list()); }
  int indexOfUrl(const std::string& url) const {
    for (int i = 0; i < listCount(); ++i) {
      if (url == listDocument(i)->name()) return i;
    }
    return -1;
  }
  void setSelected(int item, bool selected) {
    LVITEMA change = {};
    change.stateMask = LVIS_SELECTED;
    change.state = selected ? LVIS_SELECTED : 0;
    SendMessageA(list(), LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&change));
  }
  bool isSelected(int item) const {
    return (SendMessageA(list(), LVM_GETITEMSTATE, item, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  }
  std::string statusText(int part) const {
    char text[260] = "";
    SendMessageA(frame().statusBar, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(text));
    return text;
  }
  Domain* cacheDomain(const char* host) { return findDomain(store().cacheRoot, host); }
  Document* cacheDocument(const char* url) { return findDocument(store().cacheRoot, url); }

 private:
  std::string scratch_;
  std::string directory_;
  std::unique_ptr<FixedCacheDirectory> source_;
  std::unique_ptr<DocumentStore> store_;
};
