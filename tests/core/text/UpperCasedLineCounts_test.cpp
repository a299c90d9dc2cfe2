#include "core/text/UpperCasedLineCounts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/UpperCaseAscii.h"

namespace ostrel {
namespace {

// Lengths around a word of eight bytes, where the hash and the comparison change from whole
// words to the last bytes.
TEST(UpperCasedLineCounts, SameUpperCasedAsUpperCaseAsciiSaysAtEveryLength) {
  struct Case {
    std::string a;
    std::string b;
  };
  std::vector<Case> cases = {
      {"", ""},
      {"a", "A"},
      {"a", "b"},
      {"NAME=value", "name=VALUE"},
      {"NAME=value", "NAME=valuf"},
      {"z{@[`", "Z{@[`"},    // the bytes next to the letters stay apart
      {"{", "["},            // '{' is not '[' upper-cased
      {"`", "@"},            // nor '`' '@'
      {"\xC3\xA9", "\xC3\x89"},  // letters beyond ASCII are not folded
      {"ABCDEFGH", "abcdefgh"},
      {"ABCDEFGHi", "abcdefghI"},
      {"ABCDEFGHi", "abcdefghJ"},
      {"ABCDEFG=", "abcdefg="},
      {"ABCDEFGH=x", std::string("ABCDEFGH=x\0", 11)},  // a zero byte is a byte like any
  };
  // Every length up to three words, the difference in the last byte.
  for (std::size_t size = 1; size <= 24; ++size) {
    cases.push_back({std::string(size, 'q'), std::string(size, 'Q')});
    cases.push_back({std::string(size, 'q'), std::string(size - 1, 'Q') + "R"});
    cases.push_back({std::string(size, 'q'), std::string(size + 1, 'Q')});
  }
  for (const Case& c : cases) {
    const bool same = UpperCaseAscii(c.a) == UpperCaseAscii(c.b);
    EXPECT_EQ(SameUpperCased(c.a, c.b), same) << c.a << " / " << c.b;
    EXPECT_EQ(SameUpperCased(c.b, c.a), same) << c.a << " / " << c.b;
    if (same) {
      EXPECT_EQ(HashUpperCased(c.a), HashUpperCased(c.b)) << c.a;
    }
  }
}

TEST(UpperCasedLineCounts, CountsEachLineAsOftenAsAddedWhateverItsLetterCase) {
  const std::vector<std::string> added = {"A=1", "a=1", "B=2", "", "C=3", "c=3", "C=3"};
  UpperCasedLineCounts counts(added.size());
  for (const std::string& line : added) counts.Add(line);
  EXPECT_FALSE(counts.Take("D=4"));
  EXPECT_FALSE(counts.Take("A=2"));
  EXPECT_TRUE(counts.Take("A=1"));
  EXPECT_TRUE(counts.Take("a=1"));
  EXPECT_FALSE(counts.Take("A=1"));
  EXPECT_TRUE(counts.Take(std::string_view()));
  EXPECT_FALSE(counts.Take(""));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(counts.Take("c=3"));
  EXPECT_FALSE(counts.Take("C=3"));
  EXPECT_TRUE(counts.Take("b=2"));
  EXPECT_FALSE(counts.Take("B=2"));
}

// A full table of many lines: every search ends, the lines found are those added.
TEST(UpperCasedLineCounts, HoldsAsManyDifferentLinesAsItHasRoomFor) {
  std::vector<std::string> lines;
  for (int i = 0; i < 5000; ++i) lines.push_back("PROGRAM " + std::to_string(i) + "=C:\\P.EXE");
  UpperCasedLineCounts counts(lines.size());
  for (const std::string& line : lines) counts.Add(line);
  for (const std::string& line : lines) {
    std::string lower = line;
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    EXPECT_TRUE(counts.Take(lower)) << line;
    EXPECT_FALSE(counts.Take(line)) << line;
  }
  // Past its room a table refuses a line instead of searching for a free slot forever.
  UpperCasedLineCounts small(2);
  EXPECT_THROW(
      for (const std::string& line : lines) small.Add(line), std::length_error);
}

}  // namespace
}  // namespace ostrel
