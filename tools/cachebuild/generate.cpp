/*
 * Builds a synthetic cache in memory from one seeded random stream, in two passes. generateEntries
 * first plans the kind, host and URL of the entries, then makes their dates and bodies, because a
 * page may link to an entry that comes after it. As the draws share one stream, adding, dropping
 * or reordering one changes what follows it for the same seed. Host names and topics depend on the
 * host number alone, so they come out the same wherever they are needed. setRecordVersions works
 * on the finished entries.
 */
#include "generate.h"

#include <string>

#include "page_text.h"
#include "random.h"

namespace {

// The generator picks from these tables, so changing their length or order changes the caches that
// existing seeds give.
const char* const kWords[] = {"acme",   "orbit",   "maple",   "harbor",  "pixel",  "quartz", "summit",  "meadow",
                              "cobalt", "lantern", "granite", "willow",  "beacon", "falcon", "juniper", "tundra",
                              "atlas",  "cedar",   "ember",   "glacier", "haven",  "ivory",  "jasper",  "kestrel"};
const char* const kTlds[] = {"com", "com", "com", "net", "org", "edu", "de", "co.uk"};
const char* const kFolders[] = {"", "news/", "products/", "docs/", "people/", "archive/1997/", "support/"};
const char* const kTitleWords[] = {"Welcome", "to",       "the",     "Home",       "Page",  "Products", "News",
                                   "Support", "Download", "Release", "Notes",      "Guide", "Archive",  "Index",
                                   "Contact", "Weekly",   "Report",  "Frequently", "Asked", "Questions"};
const char* const kSentences[] = {"This page is best viewed with a frames-capable browser at 800 by 600.",
                                  "New versions of our software are posted here every Friday.",
                                  "Please send comments about this site to the webmaster.",
                                  "Our offices are closed between the holidays.",
                                  "The mailing list archive is updated nightly.",
                                  "Click on the picture to see a larger version.",
                                  "Under construction: check back soon for more."};

enum class Kind { Page, Gif, Jpeg, Text, Script, Other };

// What the first pass settles about an entry. The host stays a number, from which the page makers
// derive its name and topic again.
struct Planned {
  Kind kind;
  uint32_t host;
  std::string url;
};

Kind chooseKind(Random& random) {
  // The bounds are cumulative: 55 in 100 give a page, 25 a GIF, 12 a JPEG, 3 a text, 2 a script
  // and 3 a zip. So 79 is still a GIF and 80 a JPEG.
  uint32_t r = random.below(100);
  if (r < 55) return Kind::Page;
  if (r < 80) return Kind::Gif;
  if (r < 92) return Kind::Jpeg;
  if (r < 95) return Kind::Text;
  if (r < 97) return Kind::Script;
  return Kind::Other;
}

const char* typeOf(Kind kind) {
  switch (kind) {
    case Kind::Page:
      return "text/html";
    case Kind::Gif:
      return "image/gif";
    case Kind::Jpeg:
      return "image/jpeg";
    case Kind::Text:
      return "text/plain";
    case Kind::Script:
      return "application/x-javascript";
    case Kind::Other:
      return "application/zip";
  }
  return "application/octet-stream";
}

std::string hostName(uint32_t host) {
  // A generator seeded from the host number leaves the caller's stream alone and repeats the same
  // name on each call. The number inside the name keeps hosts apart when they draw the same word.
  Random random(host * 7919ull + 17);
  std::string name =
      std::string(host % 5 == 0 ? "" : "www.") + random.pick(kWords) + std::to_string(host) + "." + random.pick(kTlds);
  return name;
}

std::string pathOf(Kind kind, uint32_t serial, Random& random) {
  // Drawn for all kinds though only pages use it; moving it into the page case would shift the
  // stream for the others.
  std::string folder = random.pick(kFolders);
  std::string n = std::to_string(serial);
  switch (kind) {
    case Kind::Page:
      return folder + (random.below(3) ? "page" + n + ".html" : "topic" + n + ".htm");
    case Kind::Gif:
      return "images/pic" + n + ".gif";
    case Kind::Jpeg:
      return "images/photo" + n + ".jpg";
    case Kind::Text:
      return "pub/readme" + n + ".txt";
    case Kind::Script:
      return "scripts/menu" + n + ".js";
    case Kind::Other:
      return "pub/files/dist" + n + ".zip";
  }
  return n;
}

void appendText(std::vector<uint8_t>& body, const std::string& text) {
  body.insert(body.end(), text.begin(), text.end());
}

std::string pageTitle(Random& random) {
  std::string title;
  uint32_t titleWords = 2 + random.below(5);
  for (uint32_t i = 0; i < titleWords; ++i) title += std::string(i ? " " : "") + random.pick(kTitleWords);
  return title;
}

// A site keeps to its subject.
uint32_t topicOf(uint32_t host) { return static_cast<uint32_t>((host * 2654435761u) >> 8) % topicCount(); }

// The plan must be complete and not empty, since its size bounds the draws. Targets come from the
// whole of it, so a page can link to itself, to one target twice or to another host.
std::vector<uint8_t> fullPageBody(const Planned& self, const std::vector<Planned>& plan, Random& random) {
  PageParts parts;
  parts.title = pageTitle(random);
  parts.host = hostName(self.host);
  parts.topic = topicOf(self.host);
  uint32_t links = 5 + random.below(30);
  for (uint32_t i = 0; i < links; ++i) {
    const Planned& other = plan[random.below(static_cast<uint32_t>(plan.size()))];
    bool image = other.kind == Kind::Gif || other.kind == Kind::Jpeg;
    (image ? parts.images : parts.links).push_back(other.url);
  }
  std::vector<uint8_t> body;
  appendText(body, fullPage(parts, random));
  return body;
}

std::vector<uint8_t> pageBody(const Planned& self, const std::vector<Planned>& plan, Random& random) {
  std::string title = pageTitle(random);
  std::string html =
      "<HTML>\n<HEAD>\n<TITLE>" + title + "</TITLE>\n</HEAD>\n<BODY BGCOLOR=\"#FFFFFF\">\n<H1>" + title + "</H1>\n";
  uint32_t paragraphs = 1 + random.below(4);
  for (uint32_t i = 0; i < paragraphs; ++i) html += std::string("<P>") + random.pick(kSentences) + "</P>\n";
  uint32_t links = 2 + random.below(8);
  for (uint32_t i = 0; i < links; ++i) {
    const Planned& other = plan[random.below(static_cast<uint32_t>(plan.size()))];
    if (other.kind == Kind::Gif || other.kind == Kind::Jpeg) {
      html += "<IMG SRC=\"" + other.url + "\" WIDTH=" + std::to_string(16 + random.below(400)) + " ALT=\"picture\">\n";
    } else if (random.below(6) == 0) {
      // Taken for one in six of the targets that are not images. No path from pathOf starts with
      // "gone", so this link never leads to a planned entry.
      html += "<A HREF=\"http://" + hostName(self.host) + "/gone" + std::to_string(random.below(100000)) +
              ".html\">an old page</A>\n";
    } else {
      html += "<A HREF=\"" + other.url + "\">" + random.pick(kTitleWords) + "</A>\n";
    }
  }
  html += "<HR>\n<ADDRESS>webmaster@" + hostName(self.host) + "</ADDRESS>\n</BODY>\n</HTML>\n";
  std::vector<uint8_t> body;
  appendText(body, html);
  return body;
}

// Image bodies start with the right signature; the rest is noise.
std::vector<uint8_t> binaryBody(Kind kind, Random& random) {
  std::vector<uint8_t> body;
  if (kind == Kind::Gif) appendText(body, "GIF89a");
  if (kind == Kind::Jpeg) body = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0};
  if (kind == Kind::Other) appendText(body, "PK\x03\x04");
  // The size includes the signature: 100 to 2099 bytes, or up to 6099 for a zip. The minimum
  // exceeds the longest signature, so noise always follows it.
  size_t size = 100 + random.below(kind == Kind::Other ? 6000 : 2000);
  while (body.size() < size) body.push_back(static_cast<uint8_t>(random.next()));
  // Overwrites the last noise byte with the GIF trailer, which keeps the size as drawn.
  if (kind == Kind::Gif) body.back() = 0x3B;
  return body;
}

std::vector<uint8_t> textBody(Kind kind, Random& random) {
  std::string text = kind == Kind::Script ? "function showMenu(n) {\n  document.menu.src = 'menu' + n + '.gif';\n}\n"
                                          : "README\n======\n\n";
  uint32_t lines = 2 + random.below(20);
  for (uint32_t i = 0; i < lines; ++i) text += std::string(random.pick(kSentences)) + "\n";
  std::vector<uint8_t> body;
  appendText(body, text);
  return body;
}

}  // namespace

std::vector<CacheEntry> generateEntries(uint32_t count, uint32_t hosts, uint64_t seed, bool fullPages) {
  if (hosts == 0) hosts = 1;
  Random random(seed);
  std::vector<Planned> plan;
  plan.reserve(count);
  // The first entries are the root pages of hosts 0, 1, 2 and so on, so a count below hosts leaves
  // the later hosts out. After them two separate draws are multiplied, which favours low numbers:
  // with 100 hosts, 0.5 and 0.25 give 12.5, cut to host 12.
  for (uint32_t i = 0; i < count; ++i) {
    // Squaring a uniform number makes a few hosts busy and most quiet; the
    // first `hosts` entries make sure every host has one.
    uint32_t host = i < hosts ? i : static_cast<uint32_t>(hosts * random.unit() * random.unit());
    Kind kind = i < hosts ? Kind::Page : chooseKind(random);
    // The index serves as the serial in the path, so no two entries share a URL.
    std::string path = i < hosts ? "" : pathOf(kind, i, random);
    plan.push_back(Planned{kind, host, "http://" + hostName(host) + "/" + path});
  }
  std::vector<CacheEntry> entries;
  entries.reserve(count);
  const uint32_t kStart = 852076800;  // 1997-01-01
  for (const Planned& p : plan) {
    CacheEntry entry;
    entry.url = p.url;
    entry.type = typeOf(p.kind);
    entry.modified = random.below(8) ? kStart - random.below(400 * 86400) : 0;
    entry.accessed = kStart + random.below(365 * 86400);
    // One in ten expires 1 to 30 days after its last access; the others get 0. The latest possible
    // time, under 395 days past kStart, fits in 32 bits.
    entry.expires = random.below(10) == 0 ? entry.accessed + 86400 * (1 + random.below(30)) : 0;
    if (p.kind == Kind::Page) {
      entry.body = fullPages ? fullPageBody(p, plan, random) : pageBody(p, plan, random);
    } else if (p.kind == Kind::Text && fullPages) {
      appendText(entry.body, fullPlainText(topicOf(p.host), random));
    } else if (p.kind == Kind::Text || p.kind == Kind::Script) {
      entry.body = textBody(p.kind, random);
    } else {
      entry.body = binaryBody(p.kind, random);
    }
    entries.push_back(entry);
  }
  return entries;
}

void setRecordVersions(std::vector<CacheEntry>& entries, uint32_t version, uint64_t seed) {
  // A stream of its own, so that the entries are the same whatever the
  // versions.
  Random random(seed ^ 0x5EED5EED5EED5EEDull);
  // A nonzero version is stored as given and takes no draw; with 0 each entry draws 0 to 2, giving
  // 3, 4 or 5.
  for (CacheEntry& entry : entries) entry.version = version ? version : 3 + random.below(3);
}
