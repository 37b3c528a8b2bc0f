/*
 * Builds HTML pages and plain texts of random prose out of fixed word lists. fullPage and
 * fullPlainText draw a target size and add blocks until the text reaches it; the blocks are put
 * together from paragraphs, sentences and single words, which word() draws from the common words
 * and those of a subject. One Random runs through all of it, so adding, dropping or moving a draw
 * changes what is drawn after it. A subject is a direct index into kTopics and must be below
 * topicCount().
 */
#include "page_text.h"

#include <math.h>

namespace {

// The common words of the prose, most frequent first: they are drawn with a
// falling frequency, as words of a language are.
const char* const kCommon[] = {
    "the",       "of",        "and",       "to",        "in",        "is",        "for",      "that",      "with",
    "on",        "as",        "are",       "this",      "be",        "by",        "from",     "at",        "or",
    "have",      "an",        "was",       "we",        "will",      "can",       "all",      "our",       "more",
    "you",       "has",       "one",       "their",     "new",       "about",     "which",    "there",     "also",
    "when",      "time",      "year",      "first",     "people",    "other",     "some",     "two",       "many",
    "may",       "into",      "over",      "most",      "only",      "after",     "these",    "work",      "world",
    "years",     "well",      "like",      "where",     "made",      "through",   "back",     "much",      "before",
    "good",      "each",      "those",     "long",      "such",      "great",     "since",    "city",      "under",
    "school",    "group",     "found",     "local",     "place",     "water",     "number",   "house",     "small",
    "early",     "family",    "public",    "second",    "season",    "members",   "across",   "meeting",   "spring",
    "summer",    "winter",    "autumn",    "weather",   "morning",   "evening",   "weekend",  "history",   "research",
    "library",   "museum",    "village",   "country",   "region",    "north",     "south",    "river",     "island",
    "market",    "county",    "program",   "student",   "teacher",   "course",    "lecture",  "notes",     "picture",
    "photos",    "visit",     "travel",    "holiday",   "journey",   "friends",   "letter",   "message",   "answer",
    "question",  "problem",   "example",   "chapter",   "section",   "table",     "figure",   "detail",    "result",
    "report",    "member",    "society",   "club",      "event",     "festival",  "concert",  "theatre",   "gallery",
    "garden",    "kitchen",   "recipe",    "dinner",    "breakfast", "coffee",    "bread",    "cheese",    "orchard",
    "harvest",   "mountain",  "valley",    "forest",    "meadows",   "coast",     "harbour",  "station",   "railway",
    "bridge",    "tower",     "castle",    "church",    "chapel",    "square",    "street",   "avenue",    "corner",
    "quietly",   "slowly",    "together",  "perhaps",   "certainly", "already",   "tomorrow", "yesterday", "tonight",
    "wonderful", "beautiful", "important", "different", "possible",  "available", "personal", "original",  "popular",
};

// Words of the site's subject.
const char* const kTopics[][12] = {
    {"telescope", "nebula", "comet", "galaxy", "eclipse", "planet", "asteroid", "observatory", "meteor",
     "constellation", "supernova", "lunar"},
    {"sailing", "regatta", "mainsail", "mooring", "dinghy", "rigging", "spinnaker", "helmsman", "keel", "tiller",
     "anchorage", "yacht"},
    {"chess", "gambit", "endgame", "grandmaster", "opening", "castling", "checkmate", "bishop", "knight", "pawn",
     "tournament", "stalemate"},
    {"violin", "orchestra", "symphony", "sonata", "conductor", "rehearsal", "cello", "overture", "quartet", "soprano",
     "libretto", "concerto"},
    {"compiler", "kernel", "debugger", "linker", "semaphore", "bytecode", "interpreter", "assembler", "recursion",
     "pointer", "allocator", "scheduler"},
    {"pottery", "glaze", "kiln", "stoneware", "porcelain", "earthenware", "slipware", "throwing", "bisque", "celadon",
     "raku", "terracotta"},
    {"beekeeping", "hive", "honeycomb", "apiary", "pollen", "nectar", "queen", "swarm", "drone", "propolis", "beeswax",
     "smoker"},
    {"cycling", "peloton", "derailleur", "sprocket", "velodrome", "criterium", "cadence", "saddle", "handlebar",
     "puncture", "freewheel", "tandem"},
    {"genealogy", "ancestor", "baptism", "parish", "census", "pedigree", "surname", "emigrant", "descendant",
     "heraldry", "lineage", "probate"},
    {"volcano", "magma", "basalt", "caldera", "tephra", "obsidian", "pumice", "fumarole", "lava", "crater", "geyser",
     "seismograph"},
    {"origami", "crease", "papercraft", "kirigami", "tessellation", "valleyfold", "crane", "modular", "washi", "pleat",
     "squash", "sink"},
    {"birdwatching", "warbler", "heron", "binoculars", "plumage", "migration", "nightingale", "kingfisher", "sandpiper",
     "ornithology", "finch", "curlew"},
};
// Counts the rows, so a new subject needs only its row. Each row must have 12 words, since word()
// draws an index below 12 and a shorter row would end in null pointers.
constexpr uint32_t kTopicCount = sizeof kTopics / sizeof kTopics[0];

// Words written with references, as pages of the time wrote them.
const char* const kReferenced[] = {"caf&eacute;",         "r&eacute;sum&eacute;", "na&iuml;ve",         "Z&uuml;rich",
                                   "M&uuml;ller",         "Jos&eacute;",          "S&atilde;o",         "fa&ccedil;ade",
                                   "&Aring;ngstr&ouml;m", "pi&ntilde;ata",        "d&eacute;j&agrave;", "cr&egrave;me",
                                   "se&ntilde;or",        "Fran&ccedil;ois",      "&Eacute;cole",       "&uuml;ber"};
// Written as references, these can stand in HTML text or in a quoted attribute such as ALT without
// opening a tag or ending the attribute.
const char* const kSymbols[] = {"&amp;", "&nbsp;", "&copy;", "&reg;", "&quot;", "&lt;", "&gt;"};

size_t commonIndex(Random& random) {
  // A falling frequency: the cube of a uniform number favours the first
  // words heavily and still reaches the last ones.
  double u = random.unit();
  // unit() stays below 1, so the index stays below the count. With the 189 words here u = 0.5
  // gives 0.125 * 189 = 23.6, so index 23, "can".
  return static_cast<size_t>(u * u * u * (sizeof kCommon / sizeof kCommon[0]));
}

// One draw below 1000 picks the source: 9% words of the subject, 2% words of a subject chosen at
// random, 0.8% accented words, 0.6% symbols and 87.6% common words. The limits are running totals,
// so changing one share moves the limits after it.
std::string word(uint32_t topic, Random& random) {
  uint32_t r = random.below(1000);
  if (r < 90) return kTopics[topic][random.below(12)];
  if (r < 110) return kTopics[random.below(kTopicCount)][random.below(12)];
  if (r < 118) return random.pick(kReferenced);
  if (r < 124) return random.pick(kSymbols);
  return kCommon[commonIndex(random)];
}

std::string capitalised(std::string text) {
  // Only ASCII letters change, whose cases lie 32 apart; a word that begins with a reference, such
  // as &uuml;ber, stays as it is.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}

// A sentence of prose; now and then a word is bold, italic or a link.
std::string sentence(uint32_t topic, const PageParts* parts, Random& random) {
  // below(15) is at most 14, so a sentence has 6 to 20 words.
  uint32_t words = 6 + random.below(15);
  std::string text;
  for (uint32_t i = 0; i < words; ++i) {
    std::string next = word(topic, random);
    // Done before markup is put round the word, since afterwards the text would begin with '<'.
    if (i == 0) next = capitalised(next);
    // Of 100 values 3 give bold, 2 italic and 2 a link; without parts, or with no links in them,
    // those last 2 leave the word plain.
    uint32_t markup = random.below(100);
    if (markup < 3) {
      next = "<B>" + next + "</B>";
    } else if (markup < 5) {
      next = "<I>" + next + "</I>";
    } else if (markup < 7 && parts && !parts->links.empty()) {
      next =
          "<A HREF=\"" + parts->links[random.below(static_cast<uint32_t>(parts->links.size()))] + "\">" + next + "</A>";
    }
    text += (i ? " " : "") + next;
  }
  return text + (random.below(8) ? "." : "!");
}

// Prose wrapped at about 70 columns, as editors of the time wrapped it.
std::string paragraph(uint32_t topic, const PageParts* parts, Random& random) {
  std::string text;
  // Kept across sentences, so that a new sentence goes on in the line where the last one ended.
  size_t column = 0;
  uint32_t sentences = 2 + random.below(6);
  for (uint32_t i = 0; i < sentences; ++i) {
    std::string next = sentence(topic, parts, random);
    for (size_t start = 0; start < next.size();) {
      size_t space = next.find(' ', start);
      std::string piece = next.substr(start, space == std::string::npos ? std::string::npos : space - start);
      // The joining space is not counted here: at column 60 a piece of 10 passes, as 70 is not
      // above 70, and the line ends at 71. Tags count like words, and a line may break at the
      // space inside one.
      if (column + piece.size() > 70) {
        text += "\n";
        column = 0;
      } else if (column) {
        text += " ";
        ++column;
      }
      text += piece;
      column += piece.size();
      start = space == std::string::npos ? next.size() : space + 1;
    }
  }
  return text + "\n";
}

// The size a page grows to: most a few kilobytes, some tens of them.
size_t pageSize(Random& random) {
  // Keeps log away from 0, since unit() can return 0.
  double u1 = random.unit() + 1e-12;
  double u2 = random.unit();
  // The Box-Muller transform: two uniform numbers give one from a normal distribution with mean 0
  // and deviation 1.
  double normal = sqrt(-2 * log(u1)) * cos(6.283185307179586 * u2);
  // A log-normal size: normal = 0 gives 5000, the median, and normal = 1 gives 5000 * e^0.8, about
  // 11100. The limits below cut off both tails.
  double size = 5000 * exp(0.8 * normal);
  if (size < 1800) size = 1800;
  if (size > 64000) size = 64000;
  return static_cast<size_t>(size);
}

// An empty list gives index.html, so a link can be written even when parts.links is empty.
std::string pick(const std::vector<std::string>& urls, Random& random) {
  return urls.empty() ? std::string("index.html") : urls[random.below(static_cast<uint32_t>(urls.size()))];
}

std::string navigation(const PageParts& parts, Random& random) {
  std::string html = "<TABLE WIDTH=\"100%\" BORDER=0 CELLPADDING=4 CELLSPACING=0>\n<TR>\n";
  uint32_t cells = 3 + random.below(4);
  for (uint32_t i = 0; i < cells; ++i) {
    html += "<TD BGCOLOR=\"#336699\"><FONT FACE=\"Arial\" SIZE=-1><A HREF=\"" + pick(parts.links, random) + "\">" +
            capitalised(kCommon[commonIndex(random)]) + "</A></FONT></TD>\n";
  }
  return html + "</TR>\n</TABLE>\n";
}

std::string listBlock(const PageParts& parts, Random& random) {
  std::string html = "<UL>\n";
  uint32_t items = 3 + random.below(6);
  for (uint32_t i = 0; i < items; ++i) {
    // The nullptr keeps further links out of the sentence that follows the link.
    html += "<LI><A HREF=\"" + pick(parts.links, random) + "\">" + capitalised(word(parts.topic, random)) + " " +
            word(parts.topic, random) + "</A> - " + sentence(parts.topic, nullptr, random) + "\n";
  }
  return html + "</UL>\n";
}

std::string imageBlock(const PageParts& parts, Random& random) {
  return "<P ALIGN=CENTER><IMG SRC=\"" + pick(parts.images, random) +
         "\" WIDTH=" + std::to_string(100 + random.below(400)) + " HEIGHT=" + std::to_string(60 + random.below(300)) +
         " BORDER=0 ALT=\"" + word(parts.topic, random) + "\"><BR>\n<FONT SIZE=-1>" +
         sentence(parts.topic, nullptr, random) + "</FONT></P>\n";
}

std::string dataTable(const PageParts& parts, Random& random) {
  std::string html = "<TABLE BORDER=1 CELLPADDING=3>\n";
  uint32_t rows = 3 + random.below(8);
  for (uint32_t r = 0; r < rows; ++r) {
    html += "<TR>";
    for (uint32_t c = 0; c < 4; ++c) {
      html += c ? "<TD ALIGN=RIGHT>" + std::to_string(random.below(10000)) + "</TD>"
                : "<TD>" + capitalised(word(parts.topic, random)) + "</TD>";
    }
    html += "</TR>\n";
  }
  return html + "</TABLE>\n";
}

// The HTML comment inside hides the code from browsers that do not know SCRIPT.
const char kScript[] =
    "<SCRIPT LANGUAGE=\"JavaScript\">\n<!--\nfunction swap(n, s) {\n  if (document.images) "
    "document.images[n].src = s;\n}\n// -->\n</SCRIPT>\n";

}  // namespace

uint32_t topicCount() { return kTopicCount; }

// The title, host and URLs go in as they are, so they must already be fit for HTML. The page ends
// up longer than its target, as the last block may pass it and the footer still follows.
std::string fullPage(const PageParts& parts, Random& random) {
  size_t target = pageSize(random);
  std::string html = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\n<HTML>\n<HEAD>\n<TITLE>" +
                     parts.title + "</TITLE>\n<META NAME=\"keywords\" CONTENT=\"" + kTopics[parts.topic][0] + ", " +
                     kTopics[parts.topic][1] + ", " + kTopics[parts.topic][2] + "\">\n";
  if (random.below(3) == 0) html += kScript;
  html += "</HEAD>\n<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\" LINK=\"#0000CC\" VLINK=\"#551A8B\">\n";
  html += navigation(parts, random);
  html += "<H1>" + parts.title + "</H1>\n<!-- last changed by the webmaster -->\n";
  while (html.size() < target) {
    // Of the 12 values 0 and 1 give a heading, 2 a list, 3 an image, 4 a table and 5 to 11 a
    // paragraph. Without images a 3 falls through to the table.
    uint32_t block = random.below(12);
    if (block < 2) {
      html += "<H2>" + capitalised(word(parts.topic, random)) + " " + word(parts.topic, random) + "</H2>\n";
    } else if (block < 3) {
      html += listBlock(parts, random);
    } else if (block < 4 && !parts.images.empty()) {
      html += imageBlock(parts, random);
    } else if (block < 5) {
      html += dataTable(parts, random);
    } else {
      html += "<P>" + paragraph(parts.topic, &parts, random) + "</P>\n";
    }
  }
  html += "<HR>\n<ADDRESS>&copy; 1997 " + parts.host + " &nbsp;|&nbsp; <A HREF=\"mailto:webmaster@" + parts.host +
          "\">webmaster@" + parts.host + "</A></ADDRESS>\n</BODY>\n</HTML>\n";
  return html;
}

std::string fullPlainText(uint32_t topic, Random& random) {
  // The target is 1000 to 9999 bytes; the last paragraph may go past it.
  size_t target = 1000 + random.below(9000);
  // The heading's length also sets the length of its underline: "Telescope notes" gets 15 signs.
  std::string heading = capitalised(kTopics[topic][0]) + " notes";
  std::string text = heading + "\n" + std::string(heading.size(), '=') + "\n\n";
  while (text.size() < target) text += paragraph(topic, nullptr, random) + "\n";
  return text;
}
