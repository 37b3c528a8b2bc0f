#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "random.h"

// Pages as people wrote them by hand in the late 1990s, for benchmarks that
// read what a cache holds: from a few kilobytes to tens of kilobytes of
// HTML with a head and a script, tables, headings, paragraphs of prose
// about the site's subject, lists, links, images, comments and the
// character references of the time (&amp; &nbsp; &copy; and accented
// letters such as caf&eacute;). The prose uses a vocabulary of its own,
// apart from the words of the small generated pages, scripts and host
// names, so that a benchmark can choose words that occur only in the
// prose of pages and plain texts.
struct PageParts {
  std::string title;
  std::string host;
  uint32_t topic;                   // the site's subject
  std::vector<std::string> links;   // URLs of other pages
  std::vector<std::string> images;  // URLs of images
};
std::string fullPage(const PageParts& parts, Random& random);

// A plain text (a README or a notice) of one to ten kilobytes of the same
// prose.
std::string fullPlainText(uint32_t topic, Random& random);

// The number of subjects; each has words of its own.
uint32_t topicCount();
