/*
 * Checks the file names that suggestFileName proposes for saving a cached document, in a long form
 * and a short form of at most eight plus three characters. Both tables and the device-name test
 * feed checkNames, which creates a document from each row's URL and type, may give it a title, and
 * compares both names. The name comes from the URL's file part if there is one, else from the
 * title of a page, else from the path, and last from "unknown".
 */
#include "cache/document_names.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cache/cache_index.h"
#include "cache/document.h"
#include "cache/document_store.h"
#include "format/string_helpers.h"
#include "test_paths.h"

namespace {

// The rows only point at their texts, so strings built at run time must outlive the table that
// refers to them.
struct NameCase {
  const char* url;
  const char* type;
  const char* pageTitle;  // installed as a prepared title; null leaves it pending
  const char* longName;
  const char* shortName;
};

// One store serves all rows of a table. Each document is destroyed at the end of its turn, before
// the store whose type list it was created with.
void checkNames(const NameCase* cases, size_t count) {
  DocumentStore store(joinPath(makeScratchFolder(), "ZEVO.INI").c_str());
  ASSERT_EQ(store.status(), 0);
  for (size_t i = 0; i < count; ++i) {
    const NameCase& c = cases[i];
    IndexRecord record = {};
    record.localFileName = "M1.HTM";
    record.contentType = c.type;
    std::unique_ptr<Document> document(createDocument(record, c.url, &store.typeList));
    ASSERT_EQ(document->status(), 0) << c.url;
    // The title goes in before any name is asked for, since an installed title takes precedence
    // over the path of a URL without a file part.
    if (c.pageTitle) document->installTitle(duplicateOrEmpty(c.pageTitle));
    char buffer[kSuggestedNameCapacity];
    EXPECT_STREQ(suggestFileName(*document, buffer, false), c.longName) << c.url;
    EXPECT_STREQ(suggestFileName(*document, buffer, true), c.shortName) << c.url;
  }
}

}  // namespace

// The short form breaks at the first dot and keeps three characters after it, with further dots
// turned into dashes: a.b.c.gif gives A.B-C. Titles are held to 32 bytes and cut back to a space
// if there is one: "A title far longer than" has 23, and the next word would make 34. A title
// without spaces is cut at exactly 32.
TEST(SuggestFileName, FollowsTheFilePartTitleOrPath) {
  const NameCase cases[] = {
      {"http://h.com/index.html", "text/html", nullptr, "index.html", "INDEX.HTM"},
      {"http://h.com/_abcdefgh.html", "text/html", nullptr, "_abcdefgh.html", "ABCDEFGH.HTM"},
      {"http://h.com/a.b.c.gif", "image/gif", nullptr, "a.b.c.gif", "A.B-C"},
      {"http://h.com/a|b*.gif", "image/gif", nullptr, "a-b-.gif", "A-B-.GIF"},
      {"http://h.com/a/b/", "text/html", nullptr, "a-b.htm", "A-B.HTM"},
      {"http://h.com/a/b/", "text/html", "Title: a \"page\"?", "Title- a -page.htm", "TITLE--A.HTM"},
      {"http://h.com/a/b/", "image/gif", "ignored for images", "a-b.gif", "A-B.GIF"},
      {"http://h.com", "image/jpeg", nullptr, "unknown.jpg", "UNKNOWN.JPG"},
      {"http://h.com/", "application/zip", nullptr, "unknown", "UNKNOWN"},
      {"http://h.com/noext", "text/plain", nullptr, "noext.txt", "NOEXT.TXT"},
      {"http://h.com/prog.tar.gz", "application/x-gzip", nullptr, "prog.tar.gz", "PROG.TAR"},
      {"http://h.com/.htaccess", "text/plain", nullptr, ".htaccess", "UNKNOWN.TXT"},
      {"http://h.com/verylongbasename.html", "text/html", nullptr, "verylongbasename.html", "VERYLONG.HTM"},
      {"http://h.com/%7Euser.htm", "text/html", nullptr, "7Euser.htm", "7EUSER.HTM"},
      {"http://h.com/a/b/", "text/html", "A title far longer than thirty-two bytes, cut at a space",
       "A title far longer than.htm", "A-TITLE-.HTM"},
      {"http://h.com/a/b/", "text/html", "Averyveryverylongtitlewithoutanybreaks",
       "Averyveryverylongtitlewithoutany.htm", "AVERYVER.HTM"},
  };
  checkNames(cases, sizeof cases / sizeof cases[0]);
}

// Names that Windows would read as another file, a folder or a device.
TEST(SuggestFileName, NeverEndsInADotOrSpaceNorNamesADevice) {
  // The dash goes before the first dot, as in con-.d.htm, because Windows looks only at the part
  // before it to recognise a device. Names that merely begin like a device, such as console or
  // com10, stay unchanged. The short form of clock$ loses its dollar sign, is then no device name,
  // and needs no dash.
  const NameCase cases[] = {
      {"http://h.com/page.", "text/html", nullptr, "page.htm", "PAGE.HTM"},
      {"http://h.com/page...", "application/zip", nullptr, "page", "PAGE"},
      {"http://h.com/a/b/", "text/html", "Ends in a space ", "Ends in a space .htm", "ENDS-IN-.HTM"},
      {"http://h.com/a/b/", "text/html", "Dots then a space. ", "Dots then a space.htm", "DOTS-THE.HTM"},
      {"http://h.com/a/b/", "text/html", "Ends in dots...", "Ends in dots.htm", "ENDS-IN-.HTM"},
      {"http://h.com/a/b/", "text/html", "...", "unknown.htm", "UNKNOWN.HTM"},
      {"http://h.com/a/b/", "text/html", ". . .", "unknown.htm", "UNKNOWN.HTM"},
      {"http://h.com/..", "text/html", nullptr, "unknown.htm", "UNKNOWN.HTM"},
      {"http://h.com/con", "text/html", nullptr, "con-.htm", "CON-.HTM"},
      {"http://h.com/CON.html", "text/html", nullptr, "CON-.html", "CON-.HTM"},
      {"http://h.com/nul.txt", "text/plain", nullptr, "nul-.txt", "NUL-.TXT"},
      {"http://h.com/aux", "application/zip", nullptr, "aux-", "AUX-"},
      {"http://h.com/prn.gif", "image/gif", nullptr, "prn-.gif", "PRN-.GIF"},
      {"http://h.com/com1.htm", "text/html", nullptr, "com1-.htm", "COM1-.HTM"},
      {"http://h.com/LPT9", "text/html", nullptr, "LPT9-.htm", "LPT9-.HTM"},
      {"http://h.com/clock$", "application/zip", nullptr, "clock$-", "CLOCK"},
      {"http://h.com/a/b/", "text/html", "Con", "Con-.htm", "CON-.HTM"},
      {"http://h.com/con.d.htm", "text/html", nullptr, "con-.d.htm", "CON-.D-H"},
      {"http://h.com/console.htm", "text/html", nullptr, "console.htm", "CONSOLE.HTM"},
      {"http://h.com/com10.htm", "text/html", nullptr, "com10.htm", "COM10.HTM"},
      {"http://h.com/lpt.htm", "text/html", nullptr, "lpt.htm", "LPT.HTM"},
  };
  checkNames(cases, sizeof cases / sizeof cases[0]);
}

// A device name whose file part fills the name's whole room still gets its
// dash: the last byte makes way, and a dot or space it uncovers goes too.
TEST(SuggestFileName, ADeviceNameThatFillsTheRoomStillGetsItsDash) {
  // The long name has room for 259 characters. The first file part is cut to AUX. and 255 x, and
  // the dash costs one x, leaving 254. The second is 4 + 253 + 2 = 259 long: the dash pushes out
  // the z, which bares a dot that goes too, so 258 characters remain.
  const std::string filled = "AUX." + std::string(300, 'x');
  const std::string dotted = "aux." + std::string(253, 'x') + ".z";
  const std::string expectedFilled = "AUX-." + std::string(254, 'x');
  const std::string expectedDotted = "aux-." + std::string(253, 'x');
  // Named strings keep the URLs alive, since the rows below hold only their c_str() pointers until
  // checkNames returns.
  const std::string urls[] = {"http://h.com/" + filled, "http://h.com/" + dotted};
  const NameCase cases[] = {
      {urls[0].c_str(), "application/zip", nullptr, expectedFilled.c_str(), "AUX-.XXX"},
      {urls[1].c_str(), "application/zip", nullptr, expectedDotted.c_str(), "AUX-.XXX"},
  };
  checkNames(cases, sizeof cases / sizeof cases[0]);
}
