/*
 * Builds the texts that carry a URL to a browser, a command line and the text of an open-URL item,
 * and compares them with written-out results; a window title is also picked out of a reply.
 * Quoting is checked from both sides: quoted() measures and fills a buffer, then splitArguments()
 * takes the result apart, so a text has to survive the round trip. Returned texts pass through
 * taken(), which copies them before their release.
 */
#include "actions/browser_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/string_helpers.h"

namespace {

// Splits a command line as the C run-time library does for the arguments
// after the program: 2n backslashes before a quote give n and the quote
// opens or closes, 2n+1 give n and a literal quote; other backslashes stay.
std::vector<std::string> splitArguments(const std::string& line) {
  std::vector<std::string> arguments;
  size_t i = 0;
  for (;;) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size()) return arguments;
    std::string argument;
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      size_t backslashes = 0;
      while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
      if (i < line.size() && line[i] == '"') {
        // Three backslashes and a quote, as in a\\\"b, give 3 / 2 = 1 backslash, and the odd
        // remainder makes the quote literal.
        argument.append(backslashes / 2, '\\');
        if (backslashes % 2) {
          argument += '"';
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        argument.append(backslashes, '\\');
        // The run of backslashes may have ended at the line's end or at a blank outside quotes, so
        // the test is repeated here; otherwise that blank would join the argument.
        if (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) argument += line[i++];
      }
    }
    arguments.push_back(argument);
  }
}

std::string quoted(const char* text) {
  // The buffer is one byte longer than the predicted length; the end pointer must then match that
  // length exactly, and resize drops the spare byte.
  std::string out(static_cast<size_t>(quotedArgumentLength(text)) + 1, '\0');
  char* end = appendQuotedArgument(&out[0], text);
  EXPECT_EQ(end - out.data(), quotedArgumentLength(text)) << text;
  out.resize(static_cast<size_t>(end - out.data()));
  return out;
}

std::string taken(char* text) {
  // The copy has to come before releaseText; null turns into a visible text, so a failed call
  // shows up as a mismatch.
  std::string copy = text ? text : "<null>";
  releaseText(text);
  return copy;
}

}  // namespace

TEST(BrowserTexts, AnyTextBecomesExactlyOneArgument) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"http://www.quorv.example/index.html", "\"http://www.quorv.example/index.html\""},
      {"", "\"\""},
      {"http://host/a b  c.html", "\"http://host/a b  c.html\""},
      {"-P\"other\" http://x/", "\"-P\\\"other\\\" http://x/\""},
      {"a\\b", "\"a\\b\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"ends\\", "\"ends\\\\\""},
      {"ends\\\\", "\"ends\\\\\\\\\""},
      {"\"", "\"\\\"\""},
      {"tab\there", "\"tab\there\""},
  };
  for (const Case& c : cases) {
    std::string argument = quoted(c.text);
    EXPECT_EQ(argument, c.expected) << c.text;
    EXPECT_EQ(splitArguments("x " + argument + " y"), (std::vector<std::string>{"x", c.text, "y"})) << c.text;
  }
}

TEST(BrowserTexts, TheCommandLineNamesTheProgramTheProfileAndTheUrl) {
  // The expected line shows that the leading byte 1 is dropped, while a selection without it is
  // used whole.
  const std::string marked = std::string(1, '\x01') + "user one";
  struct Case {
    const char* path;
    std::string selection;
    const char* url;
    const char* expected;
  } cases[] = {
      {"C:\\Program Files\\Netscape\\netscape.exe", "", "http://h/p.html",
       "\"C:\\Program Files\\Netscape\\netscape.exe\" \"http://h/p.html\""},
      {"netscape.exe", marked, "http://h/", "\"netscape.exe\" -P\"user one\" \"http://h/\""},
      {"netscape.exe", "plain", "http://h/", "\"netscape.exe\" -P\"plain\" \"http://h/\""},
      {"n.exe", "", "-x \"y\" z", "\"n.exe\" \"-x \\\"y\\\" z\""},
  };
  for (const Case& c : cases) {
    std::string line = taken(browserCommandLine(c.path, c.selection.c_str(), c.url));
    EXPECT_EQ(line, c.expected);
    std::vector<std::string> arguments = splitArguments(line);
    ASSERT_FALSE(arguments.empty());
    EXPECT_EQ(arguments.back(), c.url);
  }
}

TEST(BrowserTexts, TheOpenUrlItemQuotesTheUrlBeforeTheFixedArguments) {
  EXPECT_EQ(taken(openUrlItem("http://www.quorv.example/")), "\"http://www.quorv.example/\",,0xFFFFFFFF,0,,,");
  EXPECT_EQ(taken(openUrlItem("http://h/\",x")), "\"http://h/\\\",x\",,0xFFFFFFFF,0,,,");
}

TEST(BrowserTexts, TheWindowTitleIsTheLastQuotedTextOfTheReply) {
  struct Case {
    const char* reply;
    const char* title;  // null: none
  } cases[] = {
      {"\"http://h/\",\"Netscape - [Home]\"", "Netscape - [Home]"},
      {"\"Only\"", "Only"},
      {"xTitle\"", "Title"},
      {"\"\"", ""},
      {"\"", nullptr},
      {"\"no closing", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    // The function takes a writable buffer, so the literal is copied; the copy outlives the
    // comparisons of the title.
    std::string reply = c.reply;
    const char* title = windowTitleOfReply(&reply[0]);
    if (!c.title) {
      EXPECT_EQ(title, nullptr) << c.reply;
    } else {
      ASSERT_NE(title, nullptr) << c.reply;
      EXPECT_STREQ(title, c.title);
    }
  }
}
