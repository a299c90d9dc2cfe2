/*
 * Checks the text of entry lines at two levels. EncodeRegString and DecodeRegString turn plain
 * text into the inside of a quoted string and back, the latter with a position that moves along
 * the line and flags for strings that are not well formed. ParseRegFileEntry splits a whole line
 * into name and value, and ContinueRegFileEntry joins further lines to it while `continues` is
 * set.
 */
#include "core/regfile/RegFileString.h"

#include <gtest/gtest.h>

#include <string>

#include "core/regfile/RegFileEntry.h"

namespace ostrel {
namespace {

TEST(RegFileString, EncodesBackslashesThenQuotesAndDecodesBack) {
  // Backslashes must be escaped before quotes. The plain \" becomes \\\" in the file; the other
  // way round, the backslash added for the quote would be doubled too, giving \\\\" instead.
  const struct {
    std::string plain;
    std::string encoded;
  } cases[] = {
      {"", ""},
      {"C:\\WIN\\NOTEPAD.EXE", "C:\\\\WIN\\\\NOTEPAD.EXE"},
      {"\\\\SERVER\\SHARE", "\\\\\\\\SERVER\\\\SHARE"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"ends in \\", "ends in \\\\"},
      {"\\\"", "\\\\\\\""},  // a backslash before a quote stays two characters
      {"a=b=c", "a=b=c"},
      {"grüße ÿ", "grüße ÿ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeRegString(c.plain), c.encoded) << c.plain;
    const std::string quoted = "\"" + c.encoded + "\"";
    std::size_t pos = 0;
    EXPECT_EQ(DecodeRegString(quoted, pos), c.plain) << quoted;
    EXPECT_EQ(pos, quoted.size()) << quoted;
  }
}

TEST(RegFileString, DecodingStopsAtTheClosingQuoteOrTheLineEnd) {
  // `end` is the position after decoding: 3 for "A"="B", just past the closing quote, and the
  // line's length where no closing quote is found. A backslash before anything but a backslash or
  // a quote stays as it is, also at the line's end.
  const struct {
    std::string line;
    std::string text;
    std::size_t end;
  } cases[] = {
      {"\"A\"=\"B\"", "A", 3},
      {"\"unclosed", "unclosed", 9},
      {"\"ends in escaped quote\\\"", "ends in escaped quote\"", 24},
      {"\"other \\escapes \\n stay\"", "other \\escapes \\n stay", 24},
      {"\"trailing \\", "trailing \\", 11},
  };
  for (const auto& c : cases) {
    std::size_t pos = 0;
    EXPECT_EQ(DecodeRegString(c.line, pos), c.text) << c.line;
    EXPECT_EQ(pos, c.end) << c.line;
  }
}

// Decoding looks at eight bytes at a time between escapes: each escape, a stray backslash and
// the closing quote at every place of the first three words, with and without a line end right
// after the quote.
TEST(RegFileString, DecodesEscapesAndFindsTheQuoteAtEveryPlaceOfAWord) {
  const struct {
    std::string written;  // between the plain text before and after it
    std::string read;
    bool stray;
  } marks[] = {
      {"\\\\", "\\", false},
      {"\\\"", "\"", false},
      {"\\n", "\\n", true},
      {"", "", false},
  };
  for (const auto& mark : marks) {
    // The mark starts at index 1 + before, so 0 to 24 takes it through each place of three words
    // of eight.
    for (std::size_t before = 0; before <= 24; ++before) {
      for (const std::string after : {"", "x", "0123456789abcdef"}) {
        for (const std::string tail : {"", "=\"VALUE\""}) {
          const std::string line =
              "\"" + std::string(before, 'a') + mark.written + after + "\"" + tail;
          std::size_t pos = 0;
          RegStringFlaws flaws;
          EXPECT_EQ(DecodeRegString(line, pos, &flaws),
                    std::string(before, 'a') + mark.read + after)
              << line;
          EXPECT_EQ(pos, line.size() - tail.size()) << line;
          EXPECT_EQ(flaws.strayBackslash, mark.stray) << line;
          EXPECT_FALSE(flaws.unclosed) << line;
          // Without its closing quote the string runs to the end of the line.
          const std::string unclosed = line.substr(0, line.size() - tail.size() - 1);
          pos = 0;
          // Starts from clear flags, so that nothing is left over from the first call.
          flaws = {};
          EXPECT_EQ(DecodeRegString(unclosed, pos, &flaws),
                    std::string(before, 'a') + mark.read + after)
              << unclosed;
          EXPECT_EQ(pos, unclosed.size()) << unclosed;
          EXPECT_TRUE(flaws.unclosed) << unclosed;
        }
      }
    }
  }
}

TEST(RegFileEntry, ParsesTheFormsOfAValueLine) {
  const struct {
    const char* line;
    const char* name;
    const char* value;
    bool continues;
  } cases[] = {
      {R"("NAME"="VALUE")", "NAME", "VALUE", false},
      {R"("NAME" = "VALUE")", "NAME", "VALUE", false},
      {R"("C:\\X"="\\\\SERVER\\SHARE")", "C:\\X", "\\\\SERVER\\SHARE", false},
      {R"("say \"hi\""="a \"b\"")", "say \"hi\"", "a \"b\"", false},
      {R"("N"="  padded  ")", "N", "  padded  ", false},
      {R"("N"="x=y")", "N", "x=y", false},
      {R"("A=B"="Z")", "A=B", "Z", false},
      {R"(@="default")", "", "default", false},
      {R"(@ = "default")", "", "default", false},
      {R"(""="empty name")", "", "empty name", false},
      {R"("N"=-)", "N", "", false},
      {R"("N"="")", "N", "", false},
      {R"("N"=)", "N", "", false},
      {R"("N"=dword:00000001)", "N", "dword:00000001", false},
      {R"("N"=hex:01,02)", "N", "hex:01,02", false},
      {R"("N"=hex(2):41,00,\)", "N", "hex(2):41,00,", true},
      {R"("N"=HEX:01, \)", "N", "HEX:01,", true},
      {R"("N"=C:\DIR\)", "N", "C:\\DIR\\", false},  // only hex data goes on
      {R"("N"="V" ; note)", "N", "V", false},
      {R"("N"="unclosed)", "N", "unclosed", false},
      {"PLAIN = VALUE", "PLAIN", "VALUE", false},
      {"PLAIN=\\\\SERVER\\SHARE", "PLAIN", "\\\\SERVER\\SHARE", false},
      {"@NAME=1", "@NAME", "1", false},
      {"=x", "", "x", false},
  };
  for (const auto& c : cases) {
    const auto entry = ParseRegFileEntry(c.line);
    ASSERT_TRUE(entry.has_value()) << c.line;
    EXPECT_EQ(entry->name, c.name) << c.line;
    EXPECT_EQ(entry->value, c.value) << c.line;
    EXPECT_EQ(entry->continues, c.continues) << c.line;
  }
}

TEST(RegFileEntry, LinesWithoutEqualsAfterTheNameAreNoEntries) {
  // The line """LINE" has the form that BuildRegFile gives a shown line without "=": an empty name
  // with text right behind it, so it reads back as no entry.
  for (const char* line :
       {"", "PLAIN", R"("NAME")", R"("NAME" "VALUE")", R"("""LINE")", "@", R"("A" x = "b")"}) {
    EXPECT_FALSE(ParseRegFileEntry(line).has_value()) << line;
  }
}

TEST(RegFileEntry, HexDataJoinsItsContinuationLines) {
  auto entry = ParseRegFileEntry(R"("N"=hex(7):41,00,\)");
  ASSERT_TRUE(entry.has_value());
  // Blanks at the start and the backslash at the end are dropped: 42,00, is added, and `continues`
  // stays set for the next line.
  ContinueRegFileEntry(*entry, "  42,00,\\");
  EXPECT_TRUE(entry->continues);
  ContinueRegFileEntry(*entry, "  00,00");
  EXPECT_FALSE(entry->continues);
  EXPECT_EQ(entry->value, "hex(7):41,00,42,00,00,00");
}

}  // namespace
}  // namespace ostrel
