/*
 * Fills small document stores with URLs, flags and access times, then checks what the domain tree
 * derives from them: how many documents show, how domains are ordered and what text an item
 * carries. The fixture inserts documents under the cache root, and a test then looks up the domain
 * of a host to read it or change it by hand. Counting works from an exclusion mask made out of
 * option flags, sorting from a signed mode number that menu commands move. The tables of cases set
 * a trace, so that a failure names its row.
 */
#include "views/domain_order.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "app/settings.h"
#include "cache/cache_index.h"
#include "cache/document_store.h"
#include "test_paths.h"
#include "views/document_list_rules.h"

namespace {

// A store in the test's scratch folder with documents filed by URL.
class DomainTreeStore {
 public:
  DomainTreeStore() : store(joinPath(makeScratchFolder(), "ZEVO.INI").c_str()) {}

  // The documents share one local file name, since these tests look only at URL, flags and access
  // time. The flags are set before the insertion, so the document enters the tree already marked.
  Document* add(const char* url, uint32_t flags = 0, uint32_t accessed = 0, const char* type = "text/html") {
    IndexRecord record = {};
    record.localFileName = "M1.HTM";
    record.contentType = type;
    record.lastAccessed = accessed;
    Document* document = createDocument(record, url, &store.typeList);
    EXPECT_NE(document, nullptr);
    EXPECT_EQ(document->status(), 0);
    document->addFlags(flags);
    EXPECT_GE(insertDocument(&store.cacheRoot, document), 0);
    return document;
  }
  // The tests dereference the result directly, so a document of that host must have been added
  // first.
  Domain* domain(const char* host) { return findDomain(store.cacheRoot, host); }

  DocumentStore store;
};

}  // namespace

TEST(DomainTreeCount, VisibleDocumentsFollowTheMaskAndTheDomainsOwnFlags) {
  DomainTreeStore t;
  ASSERT_EQ(t.store.status(), 0);
  t.add("http://a.example/1");
  t.add("http://a.example/2", item_flags::kHidden);
  t.add("http://a.example/3", item_flags::kDeleted);
  t.add("http://a.example/4.gif", item_flags::kNotText);
  t.add("ftp://a.example/5", item_flags::kNotWeb);
  t.add("http://b.example/1");
  t.add("http://b.example/2");
  // The flag sits on the domain itself while its two documents stay unmarked. That is why
  // b.example drops from 2 to 0 as soon as the mask excludes hidden items.
  t.domain("b.example")->addFlags(item_flags::kHidden);

  struct Case {
    uint32_t optionFlags;
    int32_t domainA;
    int32_t domainB;
  } cases[] = {
      {0, 3, 0},                              // hidden and deleted out
      {settings_flags::kTextOnly, 2, 0},      // and the not-text one
      {settings_flags::kWebPagesOnly, 2, 0},  // and the not-web one
      {settings_flags::kTextOnly | settings_flags::kWebPagesOnly, 1, 0},
      {settings_flags::kDisplayAll, 4, 2},                              // only the deleted one out
      {settings_flags::kDisplayAll | settings_flags::kTextOnly, 4, 2},  // the filters rest
  };
  // Example for a.example: of 5 documents the default mask removes the hidden and the deleted one,
  // leaving 3, and kTextOnly removes one more, leaving 2. The root must give the sum of its
  // domains under the same mask, so a hidden domain adds nothing to the total either.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.optionFlags);
    uint32_t mask = exclusionMask(c.optionFlags);
    EXPECT_EQ(visibleDocumentCount(*t.domain("a.example"), mask), c.domainA);
    EXPECT_EQ(visibleDocumentCount(*t.domain("b.example"), mask), c.domainB);
    EXPECT_EQ(visibleDocumentCount(t.store.cacheRoot, mask), c.domainA + c.domainB);
  }
  // A zero mask excludes nothing: all 5 documents of a.example count, and the root counts 5 + 2 =
  // 7 although b.example is still hidden. The search results stay at 0 because nothing was
  // inserted there.
  EXPECT_EQ(visibleDocumentCount(*t.domain("a.example"), 0), 5);
  EXPECT_EQ(visibleDocumentCount(t.store.cacheRoot, 0), 7);
  EXPECT_EQ(visibleDocumentCount(t.store.searchResults, 0), 0);
}

// The folder's own flags are tested against the mask before its contents matter. The one document
// carries no flag, yet the hidden root counts 0; with a mask that shares no bit with the root's
// flags the document counts again.
TEST(DomainTreeCount, AFolderWithTheMaskInItsOwnFlagsCountsNothing) {
  DomainTreeStore t;
  t.add("http://a.example/1");
  t.store.cacheRoot.addFlags(item_flags::kHidden);
  EXPECT_EQ(visibleDocumentCount(t.store.cacheRoot, item_flags::kHidden), 0);
  EXPECT_EQ(visibleDocumentCount(t.store.cacheRoot, item_flags::kDeleted), 1);
}

// For a.example the candidates are 100, 900 and 300. The deleted 900 is skipped but the hidden 300
// still counts, so the result is 300. With only a deleted document, b.example falls back to 0.
TEST(DomainTreeSort, LatestAccessSkipsDeletedDocumentsAndIsZeroWithoutAny) {
  DomainTreeStore t;
  t.add("http://a.example/1", 0, 100);
  t.add("http://a.example/2", item_flags::kDeleted, 900);
  t.add("http://a.example/3", item_flags::kHidden, 300);
  t.add("http://b.example/1", item_flags::kDeleted, 500);
  t.add("http://c.example/1", 0, 0xF0000000u);  // beyond 2038 as a signed value
  recomputeLatestAccess(&t.store.cacheRoot);
  EXPECT_EQ(t.domain("a.example")->latestAccess, 300u);
  EXPECT_EQ(t.domain("b.example")->latestAccess, 0u);
  EXPECT_EQ(t.domain("c.example")->latestAccess, 0xF0000000u);
}

TEST(DomainTreeSort, EveryModeOrdersAPairAsTheTreeShowsIt) {
  DomainTreeStore t;
  // Hierarchically "www.zoo.com" (com.zoo.www) sorts before "a.zoo.org"
  // (org.zoo.a); a numeric address keeps its order of labels.
  t.add("http://www.zoo.com/");
  t.add("http://A.zoo.org/");
  t.add("http://10.0.0.2/");
  t.add("http://2.0.0.10/");
  // The dates are set directly on the domains, as their documents were added with access time 0.
  // The com domain is the newer one, which fixes the signs expected for modes 2 and -2.
  t.domain("www.zoo.com")->latestAccess = 200;
  t.domain("A.zoo.org")->latestAccess = 100;
  const Domain& com = *t.domain("www.zoo.com");
  const Domain& org = *t.domain("A.zoo.org");
  const Domain& ten = *t.domain("10.0.0.2");
  const Domain& two = *t.domain("2.0.0.10");

  struct Case {
    const Domain* a;
    const Domain* b;
    int32_t mode;
    int expected;  // sign
  } cases[] = {
      {&org, &com, 0, -1},  {&com, &org, 0, 1},   {&org, &org, 0, 0},  // case-blind by name
      {&org, &com, 1, 1},   {&com, &org, 1, -1},                       // by reversed name
      {&ten, &two, 1, -1},  {&two, &ten, 0, 1},                        // addresses stay as written
      {&org, &com, 2, -1},  {&com, &org, 2, 1},                        // oldest first
      {&org, &com, -2, 1},  {&com, &org, -2, -1},                      // newest first
      {&org, &com, -1, -1},                                            // a negated mode reverses
      {&org, &com, 3, 0},   {&org, &com, -3, 0},  {&org, &com, 99, 0}, {&org, &com, INT32_MIN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a->name()) + " / " + c.b->name() + " mode " + std::to_string(c.mode));
    int result = compareDomains(*c.a, *c.b, c.mode);
    // Only the sign of the comparison is promised, so the result is reduced to -1, 0 or 1 before
    // it is checked.
    EXPECT_EQ((result > 0) - (result < 0), c.expected);
  }
}

// The dates lie 0x7FFFFFEF apart, which still fits a signed 32-bit difference, so the older domain
// compares as less in mode 2 and as greater in mode -2.
TEST(DomainTreeSort, DatesCompareAsSignedDifferences) {
  DomainTreeStore t;
  t.add("http://old.example/");
  t.add("http://new.example/");
  t.domain("old.example")->latestAccess = 1;
  t.domain("new.example")->latestAccess = 0x7FFFFFF0u;
  EXPECT_LT(compareDomains(*t.domain("old.example"), *t.domain("new.example"), 2), 0);
  EXPECT_GT(compareDomains(*t.domain("old.example"), *t.domain("new.example"), -2), 0);
}

// By date is a toggle only from -2, which turns into 2. From every other mode in the table, the
// unknown 7 included, it starts at -2. The other two commands give a fixed mode whatever came
// before.
TEST(DomainTreeSort, CommandsMoveTheModeAsTheMenuSays) {
  struct Case {
    int32_t mode;
    DomainSortCommand command;
    int32_t expected;
  } cases[] = {
      {0, DomainSortCommand::Alphabetically, 0},  {1, DomainSortCommand::Alphabetically, 0},
      {-2, DomainSortCommand::Alphabetically, 0}, {0, DomainSortCommand::Hierarchically, 1},
      {2, DomainSortCommand::Hierarchically, 1},  {0, DomainSortCommand::ByDate, -2},
      {1, DomainSortCommand::ByDate, -2},         {-2, DomainSortCommand::ByDate, 2},
      {2, DomainSortCommand::ByDate, -2},         {7, DomainSortCommand::ByDate, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(nextDomainSortMode(c.mode, c.command), c.expected);
  }
  // By date twice: newest first, then oldest first; through alphabetical
  // order and back it starts again with the newest.
  int32_t mode = nextDomainSortMode(0, DomainSortCommand::ByDate);
  mode = nextDomainSortMode(mode, DomainSortCommand::ByDate);
  EXPECT_EQ(mode, 2);
  mode = nextDomainSortMode(mode, DomainSortCommand::Alphabetically);
  EXPECT_EQ(nextDomainSortMode(mode, DomainSortCommand::ByDate), -2);
}

// Reversal needs exactly mode 1 together with the setting; the negated mode -1 leaves the name as
// it is. A numeric address is not reversed, and a single label such as "localhost" reads the same
// either way.
TEST(DomainTreeText, NamesAreReversedOnlyInHierarchicalOrderWithNameReflectsSort) {
  struct Case {
    const char* host;
    int32_t mode;
    bool reflects;
    const char* expected;
  } cases[] = {
      {"www.zoo.com", 1, true, "com.zoo.www"},  {"www.zoo.com", 1, false, "www.zoo.com"},
      {"www.zoo.com", 0, true, "www.zoo.com"},  {"www.zoo.com", -2, true, "www.zoo.com"},
      {"www.zoo.com", -1, true, "www.zoo.com"}, {"10.0.0.2", 1, true, "10.0.0.2"},
      {"localhost", 1, true, "localhost"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.host) + " " + std::to_string(c.mode));
    char text[260];
    domainItemText(c.host, c.mode, c.reflects, text, sizeof text);
    EXPECT_STREQ(text, c.expected);
  }
  char small[5];
  domainItemText("www.zoo.com", 0, false, small, sizeof small);
  EXPECT_STREQ(small, "www.");
}

// The pair is not compared as one growing number. With ms 0x00040000 the answer turns true at ls
// 0x000104D2, and with 0x00040046 at 0x0000045B, each checked one below as well. Yet 0x00040001
// stays false even with the highest ls, so a simple "at least this version" test would fail here.
TEST(DomainTreeStyle, SelectionStaysShownFromTheFixedLibraryVersionsOn) {
  struct Case {
    uint32_t ms;
    uint32_t ls;
    bool expected;
  } cases[] = {
      {0x00040000, 0x000104D2, true},  {0x00040000, 0x000104D1, false}, {0x00040000, 0x00020000, true},
      {0x00040046, 0x0000045B, true},  {0x00040046, 0x0000045A, false}, {0x00040046, 0x04780000, true},
      {0x00040047, 0x0477045A, false}, {0x00050050, 0x0B1D0000, true},  {0x00030033, 0xFFFFFFFF, false},
      {0x00040001, 0xFFFFFFFF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.ms << " " << c.ls);
    EXPECT_EQ(treeShowsSelectionAlways(c.ms, c.ls), c.expected);
  }
}
