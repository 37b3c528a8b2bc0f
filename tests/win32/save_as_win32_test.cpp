// Save As in the real main window over the Save As fixture cache: the
// system's Save As dialog with the options panel, the duplicate-name
// question and the progress dialog, each driven through its controls.
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <memory>
#include <string>
#include <vector>

#include "app/settings.h"
#include "dialog_driver_win32.h"
#include "extract/extractor.h"
#include "extract/save_options.h"
#include "failing_allocation_win32.h"
#include "resource.h"
#include "save/progress_dialog_win32.h"
#include "views_fixture_win32.h"

namespace {

// Drives Save As from the menu command to the files written. A test selects documents, makes a
// DialogDriver with its steps, and sends the command; the command returns after the dialogs have
// closed, and the steps work them meanwhile. What was saved is then read from the target folder,
// and message boxes from the recorder.
class SaveAsTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    if (HasFatalFailure()) return;
    target = joinPath(makeScratchFolder(), "out");
    ASSERT_TRUE(CreateDirectoryA(target.c_str(), nullptr));
    // Tests change the options through the program's own settings, so they start from the defaults
    // here.
    programSettings().saveOptions = save_options::kDefault;
    selectDomain(domainName());
    // The dialogs' own calls go to the system; message boxes and help stay
    // with the recorder.
    calls = modalCalls();
    calls.dialogBoxParam = DialogBoxParamA;
    setModalCalls(&calls);
    // A hook for this thread sees messages as they are sent, before the window gets them. It thus
    // notices a progress dialog that was shown and gone again before the command returned.
    hook = SetWindowsHookExA(WH_CALLWNDPROC, watchShowing, nullptr, GetCurrentThreadId());
    progressShown = false;
  }

  void TearDown() override {
    // The hook is null when SetUp stopped early.
    if (hook) UnhookWindowsHookEx(hook);
    // Puts back the usual second, which a test may have set to 0; the delay would otherwise carry
    // over to the next test.
    setProgressShowDelay(1000);
    ViewsTest::TearDown();
  }

  // Replaces the selection. The focus goes to the list because Save As acts on the focused view:
  // with the tree focused it would save the selected domain. A URL that is not listed fails the
  // test but ends just this helper.
  void selectDocuments(std::initializer_list<const char*> urls) {
    for (int i = 0; i < listCount(); ++i) setSelected(i, false);
    for (const char* url : urls) {
      int index = indexOfUrl(url);
      ASSERT_GE(index, 0) << url;
      setSelected(index, true);
    }
    SetFocus(list());
  }

  std::string targetFile(const char* name) const { return readTestFile(joinPath(target, name)); }
  bool targetHas(const char* name) const {
    return GetFileAttributesA(joinPath(target, name).c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  int targetFileCount() const {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(joinPath(target, "*").c_str(), &found);
    int count = 0;
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
      // The search also finds the entries for the folder itself and its parent, so an empty target
      // counts as 0.
      if (strcmp(found.cFileName, ".") && strcmp(found.cFileName, "..")) ++count;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
  }

  // The step that names the file in the Save As dialog and presses Save.
  DialogDriver::Step saveInto(const std::string& name) {
    // Returns false until the dialog is there, and the driver then tries again. The full path is
    // typed, so the folder the dialog happens to show does not matter. The text can be set even
    // where the name field is disabled for several documents; the path then serves to name the
    // folder.
    return [this, name] {
      HWND dialog = findThreadDialog("Save As");
      if (!dialog) return false;
      SetDlgItemTextA(dialog, edt1, joinPath(target, name).c_str());
      pressButton(dialog, IDOK);
      return true;
    };
  }

  // The entries of the dialog's list of file types.
  static std::vector<std::string> fileTypes(HWND dialog) {
    std::vector<std::string> types;
    HWND list = GetDlgItem(dialog, cmb1);
    for (int i = 0; i < SendMessageA(list, CB_GETCOUNT, 0, 0); ++i) {
      // CB_GETLBTEXT takes no buffer size, so an entry has to fit in here; the longest one the
      // tests expect has 75 characters.
      char text[128] = "";
      SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      types.push_back(text);
    }
    return types;
  }

  int messageBoxes() const {
    int count = 0;
    for (const RecordedCall& call : recorder.calls()) count += call.kind == "messageBox";
    return count;
  }

  // A hook procedure has no object, which is why the flag it sets is static. WM_SHOWWINDOW comes
  // for hiding too; a nonzero wParam means the window is being shown. The dialog is known by its
  // title.
  static LRESULT CALLBACK watchShowing(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_SHOWWINDOW && message->wParam) {
      char text[64] = "";
      GetWindowTextA(message->hwnd, text, sizeof text);
      if (strcmp(text, "Extracting...") == 0) progressShown = true;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  const char* cacheName() const override { return "save"; }
  // Called from SetUp, so a derived fixture with another cache names the domain to select there.
  virtual const char* domainName() const { return "www.site.test"; }

  std::string target;
  // A member, not a local of SetUp, because setModalCalls is given its address and the tests use
  // it after SetUp has returned.
  ModalCalls calls;
  HHOOK hook = nullptr;
  // Shared by all tests of the process, so SetUp clears it.
  static inline bool progressShown = false;
};

}  // namespace

TEST_F(SaveAsTest, OnePageWithTheOptionsPanel) {
  selectDocuments({"http://www.site.test/links.html"});
  std::vector<int> boxes;
  std::vector<std::string> filters;
  std::string proposed;
  HWND panel = nullptr;
  DialogDriver driver({[&] {
                         HWND dialog = findThreadDialog("Save As");
                         if (!dialog) return false;
                         // The options are a child dialog inside the system's one, found by the
                         // window class of dialogs.
                         panel = FindWindowExA(dialog, nullptr, "#32770", nullptr);
                         // Relies on the option boxes having consecutive ids in resource.h; seven
                         // of them are read.
                         for (int id = IDC_SAVE_TEXT_FOLLOW_INTERNAL; id <= IDC_SAVE_SHORT_FILE_NAMES; ++id) {
                           boxes.push_back(IsDlgButtonChecked(panel, id));
                         }
                         filters = fileTypes(dialog);
                         proposed = controlText(dialog, edt1);
                         // The user clears "Replace broken Links" of the text options.
                         pressButton(panel, IDC_SAVE_TEXT_REPLACE_BROKEN);
                         // Save is not pressed here: the next step first waits until the box is
                         // seen cleared, so that the job cannot start with the old choice.
                         return true;
                       },
                       [&] { return IsDlgButtonChecked(panel, IDC_SAVE_TEXT_REPLACE_BROKEN) == BST_UNCHECKED; },
                       saveInto("saved.htm")});
  command(IDM_SAVE_AS);
  EXPECT_TRUE(driver.finished());
  EXPECT_FALSE(driver.timedOut());
  // By default the options are on, except the last one, for short file names.
  EXPECT_EQ(boxes, (std::vector<int>{1, 1, 1, 1, 1, 1, 0}));
  EXPECT_EQ(filters, (std::vector<std::string>{"HTML Files (*.htm, *.html)", "All Files (*.*)"}));
  EXPECT_EQ(proposed, "links.html");
  // The choice is remembered, and the job used it: the uncached page's
  // link is absolute; the page's own name is the one typed.
  EXPECT_EQ(programSettings().saveOptions, save_options::kDefault & ~save_options::kTextReplaceBroken);
  // The link to the top of the page itself follows the typed name, saved.htm, and not the original
  // links.html. The mail link stays as it was.
  EXPECT_EQ(targetFile("saved.htm"),
            "<A HREF=\"page.htm\">p</A> <a href=\"saved.htm#top\">t</a> <a href=\"\">e</a> "
            "<A HREF=\"mailto:x@y.test\">m</A> <a href=\"http://www.site.test/new.htm\">n</a>");
  EXPECT_EQ(targetFile("page.htm"), "<html>page</html>");
  // The saved page and page.htm, which was not selected and came along because the page links to
  // it.
  EXPECT_EQ(targetFileCount(), 2);
  EXPECT_EQ(messageBoxes(), 0);
  // The job ends within the delay, so the progress dialog does not appear at all.
  EXPECT_FALSE(progressShown);
  EXPECT_EQ(progressDialog(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(frame().window));
}

TEST_F(SaveAsTest, SeveralDocumentsWithoutAPage) {
  // The short-name choice counts only where a page is saved.
  programSettings().saveOptions = save_options::kAll;
  selectDocuments({"http://www.site.test/logo.gif", "http://www.site.test/Top.class"});
  bool namesBoxEnabled = true;
  bool hasOptions = true;
  std::string proposed;
  DialogDriver driver({[&] {
                         HWND dialog = findThreadDialog("Save As");
                         if (!dialog) return false;
                         HWND panel = FindWindowExA(dialog, nullptr, "#32770", nullptr);
                         // Holds whether or not there is a panel at all; what counts is that the
                         // option boxes are missing.
                         hasOptions = panel && GetDlgItem(panel, IDC_SAVE_TEXT_FOLLOW_INTERNAL);
                         namesBoxEnabled = IsWindowEnabled(GetDlgItem(dialog, edt1));
                         proposed = controlText(dialog, edt1);
                         // The next step waits until the help call has been recorded before the
                         // dialog is saved and closed.
                         pressButton(dialog, pshHelp);
                         return true;
                       },
                       [&] {
                         for (const RecordedCall& call : recorder.calls()) {
                           if (call.kind == "winHelp") return true;
                         }
                         return false;
                       },
                       saveInto("(Multiple Files)")});
  command(IDM_SAVE_AS);
  EXPECT_TRUE(driver.finished());
  EXPECT_FALSE(hasOptions);
  EXPECT_FALSE(namesBoxEnabled);
  EXPECT_EQ(proposed, "(Multiple Files)");
  bool helped = false;
  for (const RecordedCall& call : recorder.calls()) {
    if (call.kind == "winHelp" && call.style == HELP_COMMAND) {
      helped = call.caption == "AL(\"SAVEDLG\",1)";
    }
  }
  EXPECT_TRUE(helped);
  // Both documents keep their own names, although the short-name option is on; the typed text
  // names no file.
  EXPECT_EQ(targetFile("logo.gif").size(), 40u);
  EXPECT_EQ(targetFile("Top.class").size(), 20u);
  EXPECT_EQ(targetFileCount(), 2);
  // Without option boxes in the dialog, the stored options have to come out unchanged.
  EXPECT_EQ(programSettings().saveOptions, save_options::kAll);
  EXPECT_EQ(messageBoxes(), 0);
}

TEST_F(SaveAsTest, SeveralDocumentsThatCannotAllBeAddedSaveNothingAndSayMemoryRanOut) {
  selectDocuments({"http://www.site.test/logo.gif", "http://www.site.test/Top.class"});
  std::unique_ptr<FailingAllocation> failing;
  DialogDriver driver({[&] {
    if (!findThreadDialog("Save As")) return false;
    // The first document's item of the job cannot be made.
    failing.reset(new FailingAllocation(sizeof(SaveItem), 1));
    return saveInto("(Multiple Files)")();
  }});
  command(IDM_SAVE_AS);
  EXPECT_TRUE(driver.finished());
  ASSERT_TRUE(failing && failing->happened());
  std::vector<RecordedCall> boxes = recorder.callsOf("messageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Close one ore more applications!");
  // The second document could have been added, but the job is given up as a whole before anything
  // is written.
  EXPECT_EQ(targetFileCount(), 0);
  EXPECT_FALSE(progressShown);
  EXPECT_TRUE(IsWindowEnabled(frame().window));
}

TEST_F(SaveAsTest, SaveAsOnADomainOfTheFocusedTreeSavesItsDocuments) {
  selectDomain("www.other.test");
  SetFocus(tree());
  std::string proposed;
  DialogDriver driver({[&] {
                         HWND dialog = findThreadDialog("Save As");
                         if (!dialog) return false;
                         proposed = controlText(dialog, edt1);
                         return true;
                       },
                       saveInto("(Multiple Files)")});
  command(IDM_SAVE_AS);
  EXPECT_TRUE(driver.finished());
  EXPECT_FALSE(driver.timedOut());
  // The domain has one page and one picture, and the dialog treats them as several documents
  // without any being selected in the list.
  EXPECT_EQ(proposed, "(Multiple Files)");
  EXPECT_EQ(targetFile("far.htm"), "far");
  EXPECT_EQ(targetFile("far.gif").size(), 30u);
  EXPECT_EQ(targetFileCount(), 2);
  EXPECT_EQ(messageBoxes(), 0);
  EXPECT_EQ(GetFocus(), tree());

  // A top-level folder is no domain: nothing to save, no dialog.
  selectCacheRoot();
  SetFocus(tree());
  // If a dialog did open, this step would cancel it so that the command returns, and finished()
  // would then be true and fail the test.
  DialogDriver none({[&] {
                      HWND dialog = findThreadDialog("Save As");
                      if (dialog) pressButton(dialog, IDCANCEL);
                      return dialog != nullptr;
                    }},
                    500);
  command(IDM_SAVE_AS);
  EXPECT_FALSE(none.finished());
}

TEST_F(SaveAsTest, SkipForAllAsksOnceForEveryNameOfAnExistingFile) {
  ASSERT_TRUE(writeTestFile(joinPath(target, "page.htm"), "old"));
  // page.htm is met twice, as the target of a link in again.html and as a selected document. One
  // answer for all has to cover both.
  selectDocuments({"http://www.site.test/again.html", "http://www.site.test/page.htm"});
  std::string askedName;
  int checkedAtFirst = 0;
  int questions = 0;
  HWND question = nullptr;
  DialogDriver driver({saveInto("(Multiple Files)"),
                       [&] {
                         question = findThreadDialog("Duplicate File name");
                         if (!question) return false;
                         ++questions;
                         askedName = controlText(question, IDC_DUPLICATE_FILE_NAME);
                         // Notes which answer is preselected before the step changes it; the ids
                         // of the radio buttons are consecutive.
                         for (int id = IDC_DUPLICATE_OVERWRITE; id <= IDC_DUPLICATE_AUTO_RENAME; ++id) {
                           if (IsDlgButtonChecked(question, id) == BST_CHECKED) checkedAtFirst = id;
                         }
                         pressButton(question, IDC_DUPLICATE_SKIP);
                         return true;
                       },
                       [&] {
                         // The answer for all is given after Skip is seen checked; pressed
                         // earlier, it could still apply the preselected auto-rename.
                         if (IsDlgButtonChecked(question, IDC_DUPLICATE_SKIP) != BST_CHECKED) return false;
                         pressButton(question, IDC_DUPLICATE_OK_FOR_ALL);
                         return true;
                       },
                       // Any later question is one too many.
                       [&] {
                         HWND again = findThreadDialog("Duplicate File name");
                         // The first question may still be closing, so just another window counts.
                         // It is answered as well, or the command would not return.
                         if (again && again != question) {
                           ++questions;
                           question = again;
                           pressButton(again, IDOK);
                         }
                         return false;
                       }});
  command(IDM_SAVE_AS);
  // The last step returns false on purpose and watches to the end, so finished() is no measure
  // here.
  EXPECT_FALSE(driver.timedOut());
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(askedName, "page.htm");
  EXPECT_EQ(checkedAtFirst, IDC_DUPLICATE_AUTO_RENAME);
  EXPECT_EQ(targetFile("page.htm"), "old");
  // The skipped page is not linked to, although a file of that name exists: the link leads to
  // missing.htm and carries the original address behind the #. The compared start of the file is
  // 54 characters long.
  EXPECT_EQ(targetFile("again.html").substr(0, 54), "<a href=\"missing.htm#{http://www.site.test/page.htm}\">");
  EXPECT_TRUE(targetHas("missing.htm"));
  EXPECT_EQ(messageBoxes(), 0);
}

TEST_F(SaveAsTest, CancelInTheProgressDialogLeavesNoHalfWrittenPage) {
  // Without a delay the progress dialog is already visible when the question comes, so its texts
  // can be read and its Cancel pressed.
  setProgressShowDelay(0);
  ASSERT_TRUE(writeTestFile(joinPath(target, "page.htm"), "old"));
  selectDocuments({"http://www.site.test/links.html"});
  bool progressVisible = false;
  HWND owner = nullptr;
  std::string from, to;
  HWND question = nullptr;
  DialogDriver driver({saveInto("links.html"),
                       [&] {
                         question = findThreadDialog("Duplicate File name");
                         if (!question) return false;
                         // Read while the question holds up the job, so the fields show the page
                         // in hand, links.html, and not the linked document the question is about.
                         HWND progress = progressDialog();
                         progressVisible = progress && IsWindowVisible(progress);
                         owner = GetWindow(question, GW_OWNER);
                         from = controlText(progress, IDC_PROGRESS_FROM);
                         to = controlText(progress, IDC_PROGRESS_TO);
                         pressButton(question, IDC_DUPLICATE_OVERWRITE);
                         return true;
                       },
                       [&] {
                         // Overwrite has to be in force before OK; otherwise the old file would
                         // survive through auto-rename and the test would prove nothing.
                         if (IsDlgButtonChecked(question, IDC_DUPLICATE_OVERWRITE) != BST_CHECKED) return false;
                         pressButton(question, IDOK);
                         // Queued behind the answer: the press arrives while the
                         // page is still being written.
                         pressButton(progressDialog(), IDCANCEL);
                         return true;
                       }});
  command(IDM_SAVE_AS);
  EXPECT_TRUE(driver.finished());
  EXPECT_FALSE(driver.timedOut());
  EXPECT_TRUE(progressVisible);
  EXPECT_TRUE(progressShown);
  EXPECT_NE(owner, nullptr);
  EXPECT_EQ(from, "http://www.site.test/links.html");
  EXPECT_EQ(to, "links.html");
  // The page in hand is not left half-written, the document the question
  // was about is not saved, and nothing is reported.
  EXPECT_EQ(targetFile("page.htm"), "old");
  // The one file is the page.htm written at the start: links.html, already begun, is gone again.
  EXPECT_EQ(targetFileCount(), 1);
  EXPECT_EQ(messageBoxes(), 0);
  EXPECT_EQ(progressDialog(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(frame().window));
}

TEST_F(SaveAsTest, AQuestionPostponesTheProgressDialog) {
  ASSERT_TRUE(writeTestFile(joinPath(target, "page.htm"), "old"));
  selectDocuments({"http://www.site.test/links.html"});
  DWORD asked = 0;
  bool hiddenWhileAsking = false;
  DialogDriver driver({saveInto("links.html"), [&] {
                         HWND question = findThreadDialog("Duplicate File name");
                         if (!question) return false;
                         // The step is tried many times while the question stands; the time and
                         // the state of the progress dialog are taken at the first.
                         if (!asked) {
                           asked = GetTickCount();
                           hiddenWhileAsking = progressDialog() && !IsWindowVisible(progressDialog());
                         }
                         // The user takes more than the progress dialog's second.
                         if (GetTickCount() - asked < 1200) return false;
                         pressButton(question, IDOK);
                         return true;
                       }});
  command(IDM_SAVE_AS);
  EXPECT_TRUE(driver.finished());
  EXPECT_TRUE(hiddenWhileAsking);
  // The time the user takes to answer does not count towards the delay.
  EXPECT_FALSE(progressShown);
  EXPECT_EQ(targetFile("page (1).htm"), "<html>page</html>");
  EXPECT_EQ(targetFile("page.htm"), "old");
  // The link follows the new name. The compared start has 23 characters: 9 up to the quote, 12 for
  // the name and 2 to close the tag.
  EXPECT_EQ(targetFile("links.html").substr(0, 23), "<A HREF=\"page (1).htm\">");
  EXPECT_EQ(messageBoxes(), 0);
}

TEST_F(SaveAsTest, OneOtherDocumentOffersItsTypeAndNoOptions) {
  struct Case {
    const char* url;
    std::vector<std::string> filters;
  };
  // Text has a type name of its own; for the others it is made of the extension in capitals. In
  // the last case the extension of 50 letters is cut to 32, both in the name and in the pattern.
  const Case cases[] = {
      {"http://www.site.test/readme.txt", {"Plain Text (*.txt)", "All Files (*.*)"}},
      {"http://www.site.test/logo.gif", {"GIF Files (*.gif)", "All Files (*.*)"}},
      {"http://www.site.test/Top.class", {"CLASS Files (*.class)", "All Files (*.*)"}},
      // An extension of any length gives a list of bounded length.
      {"http://www.site.test/file.abcdefghijabcdefghijabcdefghijabcdefghijabcdefghij",
       {"ABCDEFGHIJABCDEFGHIJABCDEFGHIJAB Files (*.abcdefghijabcdefghijabcdefghijab)", "All Files (*.*)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    selectDocuments({c.url});
    std::vector<std::string> filters;
    bool hasOptions = true;
    DialogDriver driver({[&] {
      HWND dialog = findThreadDialog("Save As");
      if (!dialog) return false;
      HWND panel = FindWindowExA(dialog, nullptr, "#32770", nullptr);
      hasOptions = panel && GetDlgItem(panel, IDC_SAVE_TEXT_FOLLOW_INTERNAL);
      filters = fileTypes(dialog);
      // Dismissed: nothing is saved, nothing said.
      pressButton(dialog, IDCANCEL);
      return true;
    }});
    command(IDM_SAVE_AS);
    EXPECT_TRUE(driver.finished());
    EXPECT_FALSE(hasOptions);
    EXPECT_EQ(filters, c.filters);
  }
  EXPECT_EQ(targetFileCount(), 0);
  EXPECT_EQ(messageBoxes(), 0);
}

namespace {

// The help's example of a page saved with "Replace broken Links" for
// images and media, over a cache that holds the page of the example.
class SaveAsHelpExample : public SaveAsTest {
 protected:
  const char* cacheName() const override { return "help_example"; }
  const char* domainName() const override { return "www.example.com"; }

  // The code lines of the help topic, in order.
  static std::vector<std::string> topicCodeLines(const std::string& topic) {
    std::string path = testDataPath("..");
    for (const char* part : {"..", "src", "help", "zevo.but"}) path = joinPath(path, part);
    std::string source = readTestFile(path);
    std::vector<std::string> lines;
    size_t at = source.find("\\S{" + topic + "}");
    if (at == std::string::npos) return lines;
    // From here on, at stands on the line break before the line to be read, and the topic's
    // heading line is skipped.
    at = source.find('\n', at);
    while (at != std::string::npos && at + 1 < source.size()) {
      size_t end = source.find('\n', at + 1);
      // The last line of the source may have no line break and then runs to the end of the text.
      std::string line = source.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // The next heading ends the topic, so code lines of later topics are not taken in.
      if (line.rfind("\\S{", 0) == 0 || line.rfind("\\H{", 0) == 0 || line.rfind("\\C{", 0) == 0) break;
      // The marker and its blank are 3 characters; what follows is the code as the reader of the
      // help sees it.
      if (line.rfind("\\c ", 0) == 0) lines.push_back(line.substr(3));
      at = end;
    }
    return lines;
  }
};

}  // namespace

TEST_F(SaveAsHelpExample, ReplaceBrokenLinksOfMediaDoesWhatTheHelpSays) {
  std::vector<std::string> example = topicCodeLines("save_media_broken");
  ASSERT_EQ(example.size(), 2u) << "the page, then its saved copy";
  const char* url = "http://www.example.com/pictures.html";
  ASSERT_NE(cacheDocument(url), nullptr);
  // Makes sure that the cached page is the help's first line to the byte; otherwise the comparison
  // with the second line would say nothing about the help.
  EXPECT_EQ(readTestFile(joinPath(cacheDirectory(), cacheDocument(url)->localFileName())), example[0]);
  selectDocuments({url});
  DialogDriver driver({saveInto("pictures.html")});
  command(IDM_SAVE_AS);
  EXPECT_TRUE(driver.finished());
  EXPECT_EQ(targetFile("pictures.html"), example[1]);
  EXPECT_TRUE(targetHas("logo.gif"));
  EXPECT_EQ(messageBoxes(), 0);
}

// A file opens by its short name as well: a linked document named as the
// short name of a file in the folder is asked about as that file, and the
// file stays unless the user overwrites it.
TEST_F(SaveAsTest, ADocumentNamedAsTheShortNameOfAFileIsAskedAbout) {
  ASSERT_TRUE(writeTestFile(joinPath(target, "longname.html"), "mine"));
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(joinPath(target, "longname.html").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  FindClose(search);
  // The name of the fixture's document.
  ASSERT_STREQ(found.cAlternateFileName, "LONG~131.HTM");
  selectDocuments({"http://www.site.test/short.html"});
  std::string askedName;
  int questions = 0;
  DialogDriver driver({saveInto("short.html"), [&] {
                         HWND question = findThreadDialog("Duplicate File name");
                         if (!question) return false;
                         ++questions;
                         askedName = controlText(question, IDC_DUPLICATE_FILE_NAME);
                         // Auto-rename, as the question proposes.
                         pressButton(question, IDOK);
                         return true;
                       }});
  command(IDM_SAVE_AS);
  EXPECT_TRUE(driver.finished());
  EXPECT_FALSE(driver.timedOut());
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(askedName, "LONG~131.HTM");
  EXPECT_EQ(targetFile("longname.html"), "mine");
  // The number goes before the extension, and the link in the saved page follows the new name.
  EXPECT_EQ(targetFile("LONG~131 (1).HTM"), "short");
  EXPECT_EQ(targetFile("short.html"), "<a href=\"LONG~131 (1).HTM\">s</a>");
  // The file that was there, the renamed document and the page.
  EXPECT_EQ(targetFileCount(), 3);
  EXPECT_EQ(messageBoxes(), 0);
}

// The name proposed for one page is the one Save As would give it: a page
// whose name says no page gets the extension of pages.
TEST_F(SaveAsTest, APageNamedWithoutAnExtensionOfPagesIsProposedWithOne) {
  selectDocuments({"http://www.site.test/search.cgi"});
  std::string proposed;
  DialogDriver driver({[&] {
    HWND dialog = findThreadDialog("Save As");
    if (!dialog) return false;
    proposed = controlText(dialog, edt1);
    pressButton(dialog, IDCANCEL);
    return true;
  }});
  command(IDM_SAVE_AS);
  EXPECT_TRUE(driver.finished());
  // The extension is added behind .cgi and does not replace it.
  EXPECT_EQ(proposed, "search.cgi.htm");
  EXPECT_EQ(targetFileCount(), 0);
}
