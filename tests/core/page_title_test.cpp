#include "extract/page_title.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extract/html_scanner_text.h"
#include "format/string_helpers.h"
#include "platform/platform.h"
#include "test_paths.h"

namespace {

// The title read block by block, or "<none>"; read up to the size that
// the file opened inside its folder gave, as a page's preparation reads it,
// when the two ways give the same.
std::string titleReadFrom(const std::string& folder, const std::string& name) {
  std::string path = joinPath(folder, name);
  platform::File* file = platform::openForReading(path.c_str());
  if (!file) return "<unopened>";
  char* title = readPageTitle(file);
  platform::closeFile(file);
  std::string result = title ? title : "<none>";
  releaseText(title);
  platform::Folder* opened = platform::openCacheFolder(folder.c_str());
  int64_t size = -1;
  file = opened ? platform::openCacheFileIn(opened, path.c_str(), static_cast<int32_t>(path.size() - name.size()), &size)
                : nullptr;
  title = file ? readPageTitle(file, size) : nullptr;
  if (file) platform::closeFile(file);
  platform::closeCacheFolder(opened);
  std::string sized = title ? title : "<none>";
  releaseText(title);
  return sized == result ? result : "read up to its size: " + sized;
}

// The title of the whole text, as the search over the whole file finds it.
std::string titleOfWholeText(const std::string& text) {
  char* title = extractTitle(text.c_str());
  std::string result = title ? title : "<none>";
  releaseText(title);
  return result;
}

}  // namespace

// Tags at every place a read can cut them: around the end of the small
// first read (4 KB) and of the first full block after it, an element
// longer than a block, NULs, tags in other letter case, tags that never
// close. Each file gives what the search over its whole text gives.
TEST(PageTitle, ReadInBlocksGivesTheTitleOfTheWholeText) {
  const std::string element = "<TiTlE> A &amp; <b>B</b>\r\n c </tItLe>";
  std::vector<std::string> texts;
  for (size_t at :
       {0, 1000, 1015, 1016, 1017, 1020, 1022, 1023, 1024, 4070, 4085, 4088, 4090, 4095, 4096, 4097, 17390, 17400,
        17401, 17404, 17407, 17410, 20440, 20455, 20458, 20470, 20479, 20480, 20481, 33790, 33795}) {
    texts.push_back(std::string(at, 'x') + element + "tail");
    // The closing tag where the opening one was.
    texts.push_back(std::string(at > 20 ? at - 20 : 0, 'y') + "<title>" + std::string(13, 'z') + "</title>");
  }
  texts.push_back("<title>" + std::string(40000, 't') + "</title>");
  texts.push_back(std::string(900, 'p') + "<title>" + std::string(20000, 'q') + " end</title>");
  texts.push_back(std::string(2000, 'a') + "<title>only opens" + std::string(30000, 'b'));
  texts.push_back("</title> before <title>second</title>");
  texts.push_back("<title><title>nested</title></title>");
  texts.push_back("<title></title>");
  texts.push_back(std::string(1020, 'n') + "<titl");
  texts.push_back("no title at all");
  texts.push_back("");
  texts.push_back(std::string("before\0<title>after a NUL</title>", 33));
  texts.push_back(std::string("<title>cut\0 by a NUL</title>", 28));
  texts.push_back(std::string(5000, 'c') + std::string("\0", 1) + "<title>late</title>");
  texts.push_back("<TITLE>\xC9t\xC9</TITLE>");

  std::string folder = makeScratchFolder();
  std::string path = joinPath(folder, "PAGE.HTM");
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(writeTestFile(path, texts[i]));
    EXPECT_EQ(titleReadFrom(folder, "PAGE.HTM"), titleOfWholeText(texts[i]));
  }
  ASSERT_TRUE(writeTestFile(path, std::string(1500, 'x') + element));
  EXPECT_EQ(titleReadFrom(folder, "PAGE.HTM"), "A & B c");
}
