#pragma once
#include <stdint.h>

// Reads cached HTML where it lies, without a document tree: it knows only
// the tags and attributes that carry links; everything else passes as text.
// Where markup begins and ends is read as browsers' tokenizers read it (tags
// with their double-quoted, single-quoted and unquoted values, comments,
// the raw text of script, style, title and the like), so that a value
// rewritten in place can never move the end of a value or of a tag. One forward pass over the
// caller's NUL-terminated 8-bit text; nothing is allocated or copied. No
// state of its own, so any thread may scan.

// Tag indexes, positions in the tag table.
namespace html_tag {
constexpr int32_t kA = 0;
constexpr int32_t kApplet = 1;
constexpr int32_t kArea = 2;
constexpr int32_t kBase = 3;
constexpr int32_t kBgsound = 4;
constexpr int32_t kBody = 5;
constexpr int32_t kEmbed = 6;
constexpr int32_t kForm = 7;
constexpr int32_t kFrame = 8;
constexpr int32_t kLink = 9;
constexpr int32_t kImg = 10;
constexpr int32_t kInput = 11;
constexpr int32_t kScript = 12;
constexpr int32_t kSound = 13;
constexpr int32_t kTable = 14;
constexpr int32_t kTd = 15;
constexpr int32_t kTh = 16;
constexpr int32_t kCommentStart = 17;    // "<!--"
constexpr int32_t kCommentElement = 18;  // "<comment>"
constexpr int32_t kCount = 19;
}  // namespace html_tag

// Attribute indexes, positions in the attribute table.
namespace html_attribute {
constexpr int32_t kAction = 0;
constexpr int32_t kBackground = 1;
constexpr int32_t kCode = 2;
constexpr int32_t kCodebase = 3;
constexpr int32_t kHref = 4;
constexpr int32_t kLowsrc = 5;
constexpr int32_t kSrc = 6;
constexpr int32_t kUsemap = 7;
constexpr int32_t kVrml = 8;
constexpr int32_t kCount = 9;
}  // namespace html_attribute

// The roles of a link attribute, and how its value was quoted.
namespace link_role {
constexpr uint32_t kTextLink = 0x01;
constexpr uint32_t kMediaLink = 0x02;
constexpr uint32_t kSetsBase = 0x04;
constexpr uint32_t kSetsCodeBase = 0x08;
constexpr uint32_t kDropTagIfUnsaved = 0x10;
constexpr uint32_t kDropAttributeIfUnsaved = 0x20;
// A quoted value (double or single quotes) has both bits: a value whose
// closing quote is missing runs to the end of the text, and its tag is no
// tag.
constexpr uint32_t kOpenQuote = 0x100;
constexpr uint32_t kCloseQuote = 0x200;
}  // namespace link_role

const char* tagName(int32_t index);
const char* attributeName(int32_t index);
// The roles of a tag/attribute pair, 0 when it carries no link.
uint32_t linkRoles(int32_t tagIndex, int32_t attributeIndex);

// Look a name up at the position (the byte after "<" for tags): the first
// row whose name begins the text, case-blind, and is not followed by a
// letter. The index, with the name's length in *nameLength, or -1.
int32_t findTag(const char* text, int32_t* nameLength);
int32_t findAttribute(const char* text, int32_t* nameLength);

// Points into the caller's text and owns nothing.
struct ScanState {
  const char* text;
  const char* segmentStart;
  const char* segmentEnd;         // also where the next segment begins; null before the first
  const char* attributeStart;     // right after the tag name when a tag is entered
  int32_t attributeLength;        // name, white space, "=", value and closing quote
  const char* writtenValueStart;  // the value's opening quote, or its first byte
  const char* valueStart;         // inside the quotes, without the blanks at either end
  int32_t valueLength;            // without quotes and those blanks
  int32_t tagIndex;               // -1 for a text segment
  int32_t attributeIndex;         // -1 when none
  uint32_t roles;                 // link_role bits of the current attribute
  uint32_t attributesMet;         // the attribute table's names met in the current tag, as bits
  bool scriptFollows;             // the current tag opens a script: its content is text
  bool foreignSeen;               // an SVG or MathML element was opened
};

void initScanState(ScanState* state, const char* text);

// Moves to the next segment: a known tag from its "<" to just past its ">",
// or a run of text, other markup, comments and raw text before the next
// known tag. A known tag the text ends inside is text. Segments follow each
// other without gaps. False at the end of the text.
bool nextSegment(ScanState* state);

// Moves to the next link attribute of the current tag whose value is not
// empty; false when there is none (at once for a text segment). The value
// is as written: its character references are left for the caller.
bool nextAttribute(ScanState* state);

// Whether the current link attribute's name comes once more later in its
// tag: browsers ignore that one while the first is there.
bool attributeRepeatsLater(const ScanState& state);
