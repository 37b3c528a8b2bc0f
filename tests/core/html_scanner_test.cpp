/*
 * Runs the HTML scanner and the text helpers over tables of short inputs and compares the results
 * with literal strings. The scanner tests share one pattern: initScanState ties a ScanState to a
 * text, nextSegment moves it from piece to piece, and nextAttribute then walks the link attributes
 * of the piece it stands on, so the calls must come in that order. Small helpers flatten those
 * steps into one string for each input, which lets a table row state the whole expected outcome.
 * The text tests run the decoding, stripping and folding functions mostly in place, on a
 * std::string that serves as both source and destination.
 */
#include "extract/html_scanner.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "extract/html_scanner_text.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

namespace {

// The segments of a text, each as "{text}" or "tag{text}", in order.
std::string segmentsOf(const char* text) {
  // The state points into the caller's text instead of holding a copy, so the text must outlive
  // it.
  ScanState state;
  initScanState(&state, text);
  std::string shown;
  std::string joined;
  // For an empty text the first call already returns false and the result is "".
  while (nextSegment(&state)) {
    std::string segment(state.segmentStart, state.segmentEnd);
    // Collected without braces or names, so that the check after the loop notices bytes that are
    // dropped, repeated or out of order between two segments.
    joined += segment;
    // A negative index marks a piece that is not a listed start tag. In "x<a href=y>z</a>" only
    // the middle piece gets a name; the end tag stays in the text piece "{z</a>}".
    if (state.tagIndex >= 0) shown += tagName(state.tagIndex);
    shown += "{" + segment + "}";
  }
  EXPECT_EQ(joined, text) << "the segments put together are the text";
  return shown;
}

// A listed start tag is a segment of its own; whatever lies between two of them, unlisted tags
// included, runs together in one. A script is split after its start tag, its content and end tag
// forming the next piece. Where that content has "<!--" and then "<script>", the first "</script>"
// closes only the inner one, so the piece runs on to the second; after "<!-->" the first one is
// enough.
TEST(HtmlScanner, Segments) {
  const struct {
    const char* text;
    const char* segments;
  } cases[] = {
      {"", ""},
      {"plain", "{plain}"},
      {"x<a href=y>z</a>", "{x}a{<a href=y>}{z</a>}"},
      {"<A HREF=x><IMG SRC=y>", "a{<A HREF=x>}img{<IMG SRC=y>}"},
      {"<abbr>t<address>", "{<abbr>t<address>}"},
      {"<!-->x<a>", "{<!-->x}a{<a>}"},
      {"<!--x-->y<a>", "{<!--x-->y}a{<a>}"},
      {"<!--x<a>-->y", "{<!--x<a>-->y}"},
      {"<!--- <a> --->z", "{<!--- <a> --->z}"},
      {"<!-- <a>", "{<!-- <a>}"},
      // Browsers read the content of a comment element: skipping it could
      // land inside one of their values.
      {"<comment><a href=\"x.htm\"></comment><b>", "{<comment>}a{<a href=\"x.htm\">}{</comment><b>}"},
      {"<COMMENT><a></Comment><a>", "{<COMMENT>}a{<a>}{</Comment>}a{<a>}"},
      {"<comment><a>", "{<comment>}a{<a>}"},
      {"<comment><img alt=\"</comment><a href=x>\">", "{<comment>}img{<img alt=\"</comment><a href=x>\">}"},
      // After SVG or MathML content has begun, raw text or a CDATA section
      // leaves the rest as it stands: only the tree tells how to read it.
      {"<svg><a href=x><style><a href=y></style></svg><a>", "{<svg>}a{<a href=x>}{<style><a href=y></style></svg><a>}"},
      {"<math><mi><a href=x><script>x</script><a>", "{<math><mi>}a{<a href=x>}{<script>x</script><a>}"},
      {"<svg></svg><![CDATA[ > <a href=x> ]]><a>", "{<svg></svg><![CDATA[ > <a href=x> ]]><a>}"},
      {"<![CDATA[ > <a href=x> ]]>", "{<![CDATA[ > }a{<a href=x>}{ ]]>}"},
      {"<p title='<svg>'><style><a></style><a>", "{<p title='<svg>'><style><a></style>}a{<a>}"},
      {"</a><p><!DOCTYPE html>t", "{</a><p><!DOCTYPE html>t}"},
      {"<p a='>'><a>", "{<p a='>'>}a{<a>}"},
      // A tag the text ends inside is no tag for a browser.
      {"<a href=x", "{<a href=x}"},
      {"<a href=\"x>", "{<a href=\"x>}"},
      {"a < b <a>", "{a < b }a{<a>}"},
      // Markup ends where a browser ends it: not at a ">" inside quotes.
      {"<p title=\"x>y <a href=z>\"><a>", "{<p title=\"x>y <a href=z>\">}a{<a>}"},
      {"</p title='<a>'><a>", "{</p title='<a>'>}a{<a>}"},
      {"<img alt='>'<a>", "img{<img alt='>'<a>}"},
      {"<a1 href=x><a-b><img2>", "{<a1 href=x><a-b><img2>}"},
      {"<img\x01src=x>", "{<img\x01src=x>}"},
      {"<?x <a>?><a>", "{<?x <a>?>}a{<a>}"},
      {"<!-- x --!><a>", "{<!-- x --!>}a{<a>}"},
      {"<!---><a>", "{<!--->}a{<a>}"},
      // Raw text holds no tags, up to its own end tag only.
      {"<script><a href=x></script ><a>", "script{<script>}{<a href=x></script >}a{<a>}"},
      {"<SCRIPT src=s.js>x</scripts></Script><a>", "script{<SCRIPT src=s.js>}{x</scripts></Script>}a{<a>}"},
      {"<script><!--<script></script><a></script><a>", "script{<script>}{<!--<script></script><a></script>}a{<a>}"},
      {"<script><!--></script><a>", "script{<script>}{<!--></script>}a{<a>}"},
      {"<script><!-- --> </script><a>", "script{<script>}{<!-- --> </script>}a{<a>}"},
      {"<script>x", "script{<script>}{x}"},
      {"<style><a href=x></style><a>", "{<style><a href=x></style>}a{<a>}"},
      {"<title><a></title><textarea><a></textarea><xmp><a></xmp>t",
       "{<title><a></title><textarea><a></textarea><xmp><a></xmp>t}"},
      {"<iframe><a></iframe ><noscript><a></noscript><a>", "{<iframe><a></iframe ><noscript><a></noscript>}a{<a>}"},
      {"<style title=\"</style>\"><a></style><a>", "{<style title=\"</style>\"><a></style>}a{<a>}"},
      {"<plaintext></plaintext><a>", "{<plaintext></plaintext><a>}"},
      {"<td><th><table><tr>", "td{<td>}th{<th>}table{<table>}{<tr>}"},
      {"<base href=x>", "base{<base href=x>}"},
      {"<a\nhref=x>", "a{<a\nhref=x>}"},
  };
  for (const auto& c : cases) {
    // Names the input for failures inside segmentsOf too, whose own check does not know which row
    // it is serving.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(segmentsOf(c.text), c.segments);
  }
}

// The link attributes of the first tag, each as "name=value/roles".
std::string attributesOf(const char* text) {
  ScanState state;
  initScanState(&state, text);
  std::string shown;
  // The condition does all the work: it passes over text pieces and stops on the first listed tag.
  // The index is read only after a successful step. For a text without such a tag, like "<frame
  // src=f.htm", the loop runs to the end and nextAttribute must then report nothing.
  while (nextSegment(&state) && state.tagIndex < 0) {
  }
  // Stays within the current segment, which is why "<embed src=a.mid><bgsound src=b.wav>" gives
  // a.mid alone.
  while (nextAttribute(&state)) {
    // The value lies behind the attribute's start, and the attribute must end no later than its
    // tag.
    EXPECT_GE(state.valueStart, state.attributeStart);
    EXPECT_LE(state.attributeStart + state.attributeLength, state.segmentEnd);
    char roles[16];
    snprintf(roles, sizeof roles, "%x", static_cast<unsigned>(state.roles));
    // The value is a stretch of the scanned text with no NUL behind it, so its length has to be
    // passed along.
    shown += std::string(attributeName(state.attributeIndex)) + "=" +
             std::string(state.valueStart, static_cast<size_t>(state.valueLength)) + "/" + roles + " ";
  }
  return shown;
}

// The roles are in hex. A quoted value shows 300 on top of the link's own bits: src=pic.gif gives
// 2, src='a.gif' gives 302. An attribute with an empty value is not reported but still counts as
// the first of its name, so in "<img src=\"\" src=b.gif lowsrc=l.gif>" only lowsrc comes out.
TEST(HtmlScanner, LinkAttributes) {
  const struct {
    const char* text;
    const char* attributes;
  } cases[] = {
      // Blanks at either end are no part of the URL.
      {"<A HREF = \" page.htm \">", "href=page.htm/301 "},
      {"<a href=' \tp.htm\n'>", "href=p.htm/301 "},
      {"<a href=\"  \">", ""},
      {"<img src=pic.gif alt=x>", "src=pic.gif/2 "},
      {"<td nowrap background=bg.gif>", "background=bg.gif/22 "},
      {"<img src=\"\">", ""},
      {"<img src=\"a>b.gif\">", "src=a>b.gif/302 "},
      {"<img src='a.gif'>", "src=a.gif/302 "},
      {"<img src='a\"b.gif' alt=\"'\">", "src=a\"b.gif/302 "},
      {"<img alt='src=x.gif' src=y.gif>", "src=y.gif/2 "},
      {"<img src=a'b.gif>", "src=a'b.gif/2 "},
      {"<img src=a&amp;b.gif>", "src=a&amp;b.gif/2 "},
      {"<img src=a\x01b.gif>", "src=a\x01b.gif/2 "},
      {"<img lowsrc=l.gif src=s.gif usemap=#m vrml=w.wrl>", "lowsrc=l.gif/22 src=s.gif/2 usemap=#m/21 vrml=w.wrl/22 "},
      {"<applet code=A.class codebase=classes>", "code=A.class/22 codebase=classes/9 "},
      {"<base href=\"http://h/\">", "href=http://h//305 "},
      {"<a name=x href=y>", "href=y/1 "},
      {"<a src=x>", ""},
      {"<img/src=x>", "src=x/2 "},
      {"<img src=x/>", "src=x//2 "},
      {"<form accept-charset=x action=go.cgi>", "action=go.cgi/1 "},
      {"<a href-x=y data-href=z>", ""},
      // The first of two attributes of one name is the one a browser takes.
      {"<embed src=a.mid SRC=b.mid>", "src=a.mid/12 "},
      {"<img src=\"\" src=b.gif lowsrc=l.gif>", "lowsrc=l.gif/22 "},
      {"<img src lowsrc=l.gif src=b.gif>", "lowsrc=l.gif/22 "},
      {"<embed src=a.mid><bgsound src=b.wav>", "src=a.mid/12 "},
      {"<body background=\"b.gif>", ""},
      {"<frame src=f.htm", ""},
      {"<script src=\"x.js\"", ""},
      {"<a href=>", ""},
      {"<a href", ""},
      {"<a hrefx=y href=z>", "href=z/1 "},
      {"<input type=image src=i.gif>", "src=i.gif/2 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(attributesOf(c.text), c.attributes);
  }
}

TEST(HtmlScanner, AttributeExtentCoversNameValueAndQuote) {
  const char* text = "<a  href = \"x.htm\" >";
  ScanState state;
  initScanState(&state, text);
  // Fatal checks, because the pointers compared below mean something only after both calls have
  // succeeded.
  ASSERT_TRUE(nextSegment(&state));
  ASSERT_TRUE(nextAttribute(&state));
  // "<a" and two blanks take offsets 0 to 3, so the name starts at 4. The extent is 14 bytes, from
  // there through the closing quote at 17, while the value is the 5 bytes from 12 on, inside the
  // quotes.
  EXPECT_EQ(state.attributeStart, text + 4);
  EXPECT_EQ(std::string(state.attributeStart, static_cast<size_t>(state.attributeLength)), "href = \"x.htm\"");
  EXPECT_EQ(state.valueStart, text + 12);
  EXPECT_EQ(state.valueLength, 5);
  EXPECT_FALSE(nextAttribute(&state));
  // Walking the attributes leaves the scan position alone: the tag was the whole text, so no
  // segment follows.
  ASSERT_FALSE(nextSegment(&state));
}

TEST(HtmlScanner, TextSegmentsHaveNoAttributes) {
  ScanState state;
  initScanState(&state, "text only");
  ASSERT_TRUE(nextSegment(&state));
  EXPECT_EQ(state.tagIndex, -1);
  EXPECT_FALSE(nextAttribute(&state));
}

// A letter after the name rules out a match, as in "abbr", but a digit does not: "td1" matches
// "td" with length 2. The scanner still leaves "<a1 href=x>" in the text, so a match here is not
// enough by itself to make a tag.
TEST(HtmlScanner, NameLookup) {
  const struct {
    const char* text;
    int32_t tag;
    int32_t length;
  } cases[] = {{"a>", 0, 1},        {"A HREF", 0, 1}, {"abbr", -1, 0}, {"!-->", 17, 3}, {"!--x", -1, 0},
               {"Comment>", 18, 7}, {"td1", 15, 2},   {"", -1, 0},     {"t", -1, 0}};
  for (const auto& c : cases) {
    // A value no lookup returns, to prove that a miss also writes the length, as 0.
    int32_t length = -5;
    EXPECT_EQ(findTag(c.text, &length), c.tag) << c.text;
    EXPECT_EQ(length, c.length) << c.text;
  }
  int32_t length = 0;
  // "code" is the beginning of "codebase", so the lookup has to take the whole name and must not
  // settle for the shorter one.
  EXPECT_EQ(findAttribute("CODEBASE=x", &length), html_attribute::kCodebase);
  EXPECT_EQ(length, 8);
  EXPECT_EQ(findAttribute("code=x", &length), html_attribute::kCode);
  EXPECT_EQ(findAttribute("codex", &length), -1);
}

TEST(HtmlScanner, LinkTable) {
  EXPECT_EQ(linkRoles(html_tag::kA, html_attribute::kHref), link_role::kTextLink);
  EXPECT_EQ(linkRoles(html_tag::kBase, html_attribute::kHref), link_role::kTextLink | link_role::kSetsBase);
  EXPECT_EQ(linkRoles(html_tag::kA, html_attribute::kSrc), 0u);
  // The comment start has an index among the tags but carries no link.
  EXPECT_EQ(linkRoles(html_tag::kCommentStart, html_attribute::kHref), 0u);
  int rows = 0;
  for (int32_t tag = 0; tag < html_tag::kCount; ++tag) {
    // Each pair with a role adds 1. Both sets of indices must run from 0 without gaps for the
    // loops to reach the whole table.
    for (int32_t attribute = 0; attribute < html_attribute::kCount; ++attribute) rows += linkRoles(tag, attribute) != 0;
  }
  // A link added to the table or taken from it changes this sum, even where no other row tests it;
  // adjust the number along with the table.
  EXPECT_EQ(rows, 21);
}

std::string decoded(const char* text) {
  std::string buffer(text);
  // Reads and writes the same buffer, which works because the output does not overtake the input:
  // "&lt;" takes four bytes and leaves one.
  decodeEntities(&buffer[0], buffer.c_str());
  // Goes through c_str() to cut the result at the decoder's NUL. The string's own size is still
  // that of the input, so returning it directly would bring the old tail along.
  return buffer.c_str();
}

// The counted form over bytes that may hold NULs of their own.
std::string decodedInPlace(const std::string& text) {
  // The extra NUL is part of the string's size, so reading the byte at the returned length stays
  // in range even if nothing was shortened. It is not counted in the size handed over.
  std::string buffer = text + '\0';
  int32_t length = decodeEntitiesInPlace(&buffer[0], static_cast<int32_t>(text.size()));
  EXPECT_EQ(buffer[static_cast<size_t>(length)], 0) << "the NUL stays behind the text";
  return buffer.substr(0, static_cast<size_t>(length));
}

// A reference to character 0 stays as written; decoded, it would end the text early. The row of
// twenty nines exceeds 64 bits and must still end as "?", not wrap round to some byte. Hex 20AC is
// 8364, so both spellings give the byte 0x80.
TEST(HtmlText, DecodeEntities) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"&Eacute;", "\xC9"},
      {"&eacute", "\xE9"},
      {"&EACUTE;", "\xC9"},
      {"&QUOT;", "\""},
      {"&ampx", "&x"},
      {"&zap;", "&zap;"},
      {"&#65;", "A"},
      // Above 255: the code page's byte of the character, or "?".
      {"&#321;", "?"},
      {"&#8364;5 &#8217;&#8220;&#8221;&#8482;",
       "\x80"
       "5 \x92\x93\x94\x99"},
      {"&#x20AC;&#X152;&#x41;&#x4a;",
       "\x80\x8C"
       "AJ"},
      {"&#128;&#159;", "\x80\x9F"},
      {"&#99999999999999999999;", "?"},
      {"&#x;&#xg", "&#x;&#xg"},
      {"&#65x", "Ax"},
      {"a&lt;b&gt;c", "a<b>c"},
      {"&nbsp;&copy;&reg;&times;&divide;&yuml;&szlig;", "\xA0\xA9\xAE\xD7\xF7\xFF\xDF"},
      {"&THORN;&thorn;&ETH;&eth;&AElig;&aelig;", "\xDE\xFE\xD0\xF0\xC6\xE6"},
      {"&#;x", "&#;x"},
      {"a&#0;b", "a&#0;b"},
      {"a&#256;b", "a?b"},
      {"a&#x0;b", "a&#x0;b"},
      {"&#", "&#"},
      {"&", "&"},
      {"&;", "&"},
      {"&&amp;", "&&"},
      {"x&#10;y", "x\ny"},
      {"\xE9t\xE9", "\xE9t\xE9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(decoded(c.text), c.expected);
    // Without NULs inside, the counted form must agree with the terminated one.
    EXPECT_EQ(decodedInPlace(c.text), c.expected);
  }
}

// In a value, a name without ";" that a "=", letter or digit follows is
// text, as browsers read a query.
TEST(HtmlText, DecodeAttributeValue) {
  // In "q?a=1&copy=2&reg" the "=" keeps "&copy" as text, while "&reg" stands at the end and
  // becomes 0xAE. With its ";", "&copy;=" is decoded despite the "=".
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"list.cgi?a=1&amp;b=2", "list.cgi?a=1&b=2"},
      {"caf&eacute;.html", "caf\xE9.html"},
      {"q?a=1&copy=2&reg", "q?a=1&copy=2\xAE"},
      {"&ampx &amp1 &amp; &amp.", "&ampx &amp1 & &."},
      {"&copy;=", "\xA9="},
      {"&#8364;&#x3C;", "\x80<"},
  };
  for (const auto& c : cases) {
    std::string buffer(c.text);
    decodeAttributeValue(&buffer[0], buffer.c_str());
    EXPECT_EQ(std::string(buffer.c_str()), c.expected) << c.text;
  }
}

// A NUL ends a reference but not the text: "&#6", NUL, "05;" gives the byte 6, then the NUL and
// "05;" unchanged. The strings are put together from pieces because a plain literal would stop at
// its first NUL.
TEST(HtmlText, DecodeInPlaceGoesOnPastNulBytes) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {std::string("a") + '\0' + "&eacute;b", std::string("a") + '\0' +
                                                  "\xE9"
                                                  "b"},
      {std::string("&am") + '\0' + "p;x", std::string("&am") + '\0' + "p;x"},
      {std::string("&#6") + '\0' + "05;", std::string("\x06") + '\0' + "05;"},
      {std::string("x&", 2), "x&"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(decodedInPlace(c.text), c.expected);
  }
}

TEST(HtmlText, DecodeIntoAnotherBuffer) {
  // The decoder is given no size, so the buffer must have room for the result and its NUL.
  char out[32];
  decodeEntities(out, "&lt;p&gt;");
  EXPECT_STREQ(out, "<p>");
}

// The two functions keep out of each other's work: stripping leaves blanks alone, folding leaves
// tags alone. An unclosed "<" drops the rest of the text, a lone ">" stays. Folding treats the
// control bytes as blanks but keeps 0xA0.
TEST(HtmlText, StripTagsAndFoldWhitespace) {
  const struct {
    const char* text;
    const char* stripped;
    const char* folded;
  } cases[] = {
      {"a<b>c</b>d", "acd", "a<b>c</b>d"},
      {"a<b", "a", "a<b"},
      {"  x \t\r\n y  ", "  x \t\r\n y  ", "x y"},
      {"\x01\x1F", "\x01\x1F", ""},
      {"a>b", "a>b", "a>b"},
      {"\xA0 \xE9", "\xA0 \xE9", "\xA0 \xE9"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string stripped(c.text);
    stripTags(&stripped[0], stripped.c_str());
    EXPECT_STREQ(stripped.c_str(), c.stripped);
    std::string folded(c.text);
    foldWhitespace(&folded[0], folded.c_str());
    EXPECT_STREQ(folded.c_str(), c.folded);
  }
}

TEST(HtmlText, SkipSpaces) {
  const char* text = " \t\x01\x1F\x20x";
  EXPECT_EQ(skipSpaces(text), text + 5);
  // The NUL is below the blank in value too, yet must stop the skipping.
  EXPECT_EQ(*skipSpaces("   "), 0);
  // Where char is signed, 0xA0 is negative; a plain signed comparison with the blank would skip
  // it.
  EXPECT_EQ(*skipSpaces("\xA0"), '\xA0');
}

TEST(HtmlText, FindNoCase) {
  const char* text = "One <TITLE>t\xC9X";
  EXPECT_EQ(findNoCase(text, "<title>"), text + 4);
  EXPECT_EQ(findNoCase(text, ""), text);
  // Matches 0xC9 in the text with 0xE9 in the pattern, so case is ignored beyond ASCII as well.
  EXPECT_EQ(findNoCase(text, "t\xE9x"), text + 11);
  EXPECT_EQ(findNoCase(text, "one"), text);
  EXPECT_EQ(findNoCase(text, "xx"), nullptr);
  EXPECT_EQ(findNoCase("", "a"), nullptr);
  EXPECT_EQ(findNoCase("ab", "abc"), nullptr);
  EXPECT_EQ(findNoCase("aab", "ab"), static_cast<const char*>("aab") + 1);
}

TEST(HtmlText, LowerCaseTableIsTheCodePages) {
  // Code page 1252 as the system lowers it (measured under Wine's en-US).
  const unsigned char* lower = platform::lowerCaseTable();
  for (int byte = 0; byte < 256; ++byte) {
    int expected = byte;
    // 0xD7 is the multiplication sign, which has no lower case; adding 32 would turn it into 0xF7,
    // the division sign.
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)) expected = byte + 32;
    if (byte == 0x8A || byte == 0x8C || byte == 0x8E) expected = byte + 16;
    if (byte == 0x9F) expected = 0xFF;
    EXPECT_EQ(lower[byte], expected) << byte;
  }
}

// Tags go before entities are decoded: "&lt;b&gt;bold" keeps its brackets, which the opposite
// order would strip as a tag. An empty title is an empty string, whereas a missing or unclosed one
// is null.
TEST(HtmlText, ExtractTitle) {
  const struct {
    const char* text;
    const char* title;  // null: none
  } cases[] = {
      {"<TITLE> My  <b>Page</b>\r\n</TITLE>", "My Page"},
      {"<html><title>A &amp; B&#33;</title><title>2</title>", "A & B!"},
      {"<title>no end", nullptr},
      {"</title><title>x", nullptr},
      {"no title", nullptr},
      {"<title></title>", ""},
      {"<title>  </title>", ""},
      {"<title>a&#0;b</title>", "a&#0;b"},
      {"<title>&lt;b&gt;bold&lt;/b&gt;</title>", "<b>bold</b>"},
      {"<title>Caf&eacute;</title>", "Caf\xE9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The text belongs to the caller, who hands it back through releaseText.
    char* title = extractTitle(c.text);
    if (!c.title) {
      EXPECT_EQ(title, nullptr);
    } else {
      ASSERT_NE(title, nullptr);
      EXPECT_STREQ(title, c.title);
    }
    releaseText(title);
  }
}

}  // namespace
