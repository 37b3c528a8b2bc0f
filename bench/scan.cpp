// Throughput of the HTML scanner over a folder of cached pages, next to a
// plain read of the same bytes measured in the same run.
//   bench_scan DIR [ROUNDS]               scan the *.HTM files of DIR
//   bench_scan --generate COUNT OUTDIR    write COUNT realistic pages first
// Prints both throughputs and the ratio of the times (scan / read).
#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include <string>
#include <vector>

#include "extract/html_scanner.h"

namespace {

// The monotonic clock is not moved by setting the date, so the difference of two calls is an
// elapsed time in seconds; a single value means nothing on its own.
double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool hasPageSuffix(const char* name) {
  size_t length = strlen(name);
  // The length test comes first because the second comparison starts five characters before the
  // end: with "a.htm" that is the start of the name, and anything shorter would begin before it.
  // Case is ignored, so .HTM and .html both pass.
  return length > 4 && (strcasecmp(name + length - 4, ".htm") == 0 || strcasecmp(name + length - 5, ".html") == 0);
}

std::vector<std::string> listPages(const std::string& folder) {
  std::vector<std::string> pages;
  DIR* directory = opendir(folder.c_str());
  // A folder that cannot be opened gives the same empty list as one without pages, and main
  // reports both with one message.
  if (!directory) return pages;
  while (dirent* entry = readdir(directory)) {
    if (hasPageSuffix(entry->d_name)) pages.push_back(folder + "/" + entry->d_name);
  }
  closedir(directory);
  return pages;
}

// Reads the whole file into the buffer with a NUL behind it; the length.
size_t readPage(const std::string& path, std::vector<char>* buffer) {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return 0;
  size_t length = 0;
  for (;;) {
    // Each pass needs room for a full block of 65536 bytes plus the NUL. A file of 100000 bytes
    // grows the buffer to 65537, 131073 and then 165537, where the last read returns 0. The buffer
    // never shrinks, so later pages and rounds mostly reuse it.
    if (buffer->size() < length + 65537) buffer->resize(length + 65537);
    size_t got = fread(buffer->data() + length, 1, 65536, file);
    length += got;
    if (got == 0) break;
  }
  fclose(file);
  (*buffer)[length] = 0;
  return length;
}

// The peer: the same reads and one pass over every byte.
uint64_t plainRead(const std::vector<std::string>& pages, std::vector<char>* buffer, uint64_t* bytes) {
  uint64_t sum = 0;
  *bytes = 0;
  for (const std::string& page : pages) {
    size_t length = readPage(page, buffer);
    *bytes += length;
    // Unsigned bytes keep the sum independent of whether plain char is signed.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(buffer->data());
    for (size_t i = 0; i < length; ++i) sum += p[i];
  }
  return sum;
}

// The same reads, each page cut into segments with every link attribute.
uint64_t scanPages(const std::vector<std::string>& pages, std::vector<char>* buffer, uint64_t* bytes) {
  // Adds up the lengths of the attribute values, not their number, so the result depends on what
  // the scanner found in each one.
  uint64_t links = 0;
  *bytes = 0;
  for (const std::string& page : pages) {
    *bytes += readPage(page, buffer);
    // The state points into the shared buffer, so a page must be scanned to its end before the
    // next readPage overwrites or moves it.
    ScanState state;
    initScanState(&state, buffer->data());
    while (nextSegment(&state)) {
      while (nextAttribute(&state)) links += static_cast<uint64_t>(state.valueLength);
    }
  }
  return links;
}

uint32_t nextRandom(uint32_t* state) {
  *state = *state * 1664525u + 1013904223u;
  // The low bits of such a generator repeat after short periods, so the lowest eight are dropped.
  // State 1 becomes 1015568748 and gives 3967065.
  return *state >> 8;
}

// Two entries are character references, so titles, running text and ALT values contain them too.
const char* const kWords[] = {"cache",       "page",    "netscape", "offline", "archive", "the",    "of",      "and",
                              "window",      "browser", "document", "index",   "server",  "images", "weather", "news",
                              "caf&eacute;", "&amp;",   "home",     "search",  "links",   "about",  "contact", "today"};

std::string words(uint32_t* random, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i) text += ' ';
    text += kWords[nextRandom(random) % (sizeof kWords / sizeof kWords[0])];
  }
  return text;
}

// A page as sites wrote them in the late 1990s: tables, fonts, images,
// many links, comments and a script.
std::string makePage(uint32_t* random, int number) {
  std::string page = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\n<HTML><HEAD>\n<TITLE>";
  page += words(random, 4) + "</TITLE>\n<META NAME=\"keywords\" CONTENT=\"" + words(random, 6) + "\">\n";
  // The bare less-than sign in the script is one that opens no tag.
  page += "<SCRIPT LANGUAGE=\"JavaScript\"><!--\nfunction go(u) { if (a < b) window.location = u; }\n// --></SCRIPT>\n";
  page += "</HEAD>\n<BODY BGCOLOR=\"#FFFFFF\" BACKGROUND=\"/img/bg" + std::to_string(number % 7) + ".gif\">\n";
  page += "<TABLE WIDTH=\"100%\" BORDER=0 CELLPADDING=2><TR>\n";
  // Gives 8 to 31 rows.
  int rows = 8 + static_cast<int>(nextRandom(random) % 24);
  for (int row = 0; row < rows; ++row) {
    page += "<TR><TD VALIGN=top BACKGROUND=\"cell.gif\"><FONT FACE=\"Arial\" SIZE=2>";
    page += "<A HREF=\"/dir" + std::to_string(nextRandom(random) % 50) + "/page" +
            std::to_string(nextRandom(random) % 400) + ".htm\">" + words(random, 3) + "</A></FONT></TD>\n";
    page += "<TD><IMG SRC=\"images/pic" + std::to_string(nextRandom(random) % 90) + ".gif\" WIDTH=88 HEIGHT=31 ALT=\"" +
            words(random, 2) + "\" BORDER=0></TD>\n";
    page += "<TD><P>" + words(random, 20 + static_cast<int>(nextRandom(random) % 60)) + "</P>\n";
    // Rows 0, 5, 10 and so on add a comment with a link inside it, markup that is not a real tag.
    if (row % 5 == 0) page += "<!-- row " + std::to_string(row) + ": <a href=old.htm> -->\n";
    page += "<B>" + words(random, 3) + "</B> <I>" + words(random, 5) + "</I></TD></TR>\n";
  }
  page += "</TABLE>\n<FORM ACTION=\"/cgi-bin/search\" METHOD=GET><INPUT TYPE=text NAME=q SIZE=20>";
  page += "<INPUT TYPE=image SRC=\"go.gif\"></FORM>\n<HR><ADDRESS>" + words(random, 6) + "</ADDRESS>\n";
  page += "</BODY></HTML>\n";
  return page;
}

int generatePages(int count, const char* folder) {
  // The result is not checked because the folder may already exist; if it could not be made, the
  // first fopen fails and reports it.
  mkdir(folder, 0777);
  // The fixed seed runs on through all pages, so the same program writes the same set again, and a
  // larger COUNT only adds pages behind it.
  uint32_t random = 1;
  for (int i = 0; i < count; ++i) {
    char path[4096];
    // The suffix is one that hasPageSuffix accepts, so a later run can scan the folder.
    snprintf(path, sizeof path, "%s/M%07d.HTM", folder, i);
    FILE* file = fopen(path, "wb");
    if (!file) {
      fprintf(stderr, "bench_scan: cannot write %s\n", path);
      return 1;
    }
    std::string page = makePage(&random, i);
    fwrite(page.data(), 1, page.size(), file);
    fclose(file);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && strcmp(argv[1], "--generate") == 0) return generatePages(atoi(argv[2]), argv[3]);
  if (argc < 2) {
    fprintf(stderr, "usage: bench_scan DIR [ROUNDS] | bench_scan --generate COUNT OUTDIR\n");
    return 2;
  }
  int rounds = argc > 2 ? atoi(argv[2]) : 5;
  std::vector<std::string> pages = listPages(argv[1]);
  if (pages.empty()) {
    fprintf(stderr, "bench_scan: no pages in %s\n", argv[1]);
    return 1;
  }
  std::vector<char> buffer;
  uint64_t bytes = 0;
  // Both passes feed this sum and it is printed, so the compiler cannot drop their work as unused.
  uint64_t check = 0;
  double bestRead = 1e30;
  double bestScan = 1e30;
  // Alternating rounds, the best of each: both see the same warm file cache.
  for (int round = 0; round < rounds; ++round) {
    double start = now();
    check += plainRead(pages, &buffer, &bytes);
    // One reading of the clock ends the plain read and starts the scan, leaving no gap between
    // them.
    double middle = now();
    check += scanPages(pages, &buffer, &bytes);
    double end = now();
    if (middle - start < bestRead) bestRead = middle - start;
    if (end - middle < bestScan) bestScan = end - middle;
  }
  // Each pass sets bytes afresh, so this is the size of one pass, to match the time of a single
  // best round.
  double megabytes = static_cast<double>(bytes) / (1024.0 * 1024.0);
  printf("pages %zu, %.1f MB, best of %d rounds (check %llu)\n", pages.size(), megabytes, rounds,
         static_cast<unsigned long long>(check % 1000));
  printf("plain read  %8.1f MB/s\n", megabytes / bestRead);
  printf("scanner     %8.1f MB/s\n", megabytes / bestScan);
  // Both times include reading the files: 10 ms for the plain read and 25 ms for the scan give
  // 2.50.
  printf("ratio scan/read %.2f (target: at most 3)\n", bestScan / bestRead);
  return 0;
}
