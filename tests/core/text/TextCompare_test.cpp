#include "core/text/TextCompare.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace ostrel {
namespace {

int Sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

int KeyOrder(std::string_view a, std::string_view b) {
  return Sign(CollationKey(a).compare(CollationKey(b)));
}

TEST(SameTextIgnoreCase, FollowsLetterCaseOnly) {
  const struct {
    std::string a;
    std::string b;
    bool same;
  } cases[] = {
      {"", "", true},
      {"notepad", "NOTEPAD", true},
      {"C:\\Win\\App.EXE", "c:\\win\\app.exe", true},
      {"a=b", "A=B", true},
      {"a", "b", false},
      {"a", "a ", false},
      {"@[`{", "@[`{", true},
      {"@", "`", false},  // neighbours of the letters are not letters
      {"[", "{", false},
      {"ÄRGER", "ärger", true},
      {"ÉTÉ", "été", true},
      {"été", "ete", false},  // accents count
      {std::string("a\0b", 3), std::string("A\0B", 3), true},
      {std::string("a\0b", 3), "a", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameTextIgnoreCase(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(SameTextIgnoreCase(c.b, c.a), c.same) << c.b << " / " << c.a;
    EXPECT_EQ(FoldCase(c.a) == FoldCase(c.b), c.same) << c.a << " / " << c.b;
  }
}

#ifndef _WIN32
TEST(FoldCase, FoldsFullyBeyondAscii) {
  const struct {
    const char* text;
    const char* folded;
  } cases[] = {
      {"STRASSE", "strasse"}, {"Straße", "strasse"},  // one letter folds to two
      {"\xEF\xAC\x80", "ff"},                         // the ligature ff, three bytes, folds to two
      {"ΣΊΣΥΦΟΣ", "σίσυφοσ"}, {"ПРИВЕТ", "привет"},
  };
  for (const auto& c : cases) EXPECT_EQ(FoldCase(c.text), c.folded) << c.text;
}

// Bytes that belong to no well-formed UTF-8 sequence stand for themselves; the text around
// them still folds.
TEST(FoldCase, KeepsBytesOfNoWellFormedSequence) {
  const struct {
    std::string text;
    std::string folded;
  } cases[] = {
      {"ABC\xFF", "abc\xFF"},
      {"\xFF\xFE", "\xFF\xFE"},
      {"\xC3", "\xC3"},                  // a lead byte at the end
      {"\xC3X", "\xC3x"},                // a lead byte before an ASCII letter
      {"\x80\xC3\x84", "\x80\xC3\xA4"},  // a stray continuation byte before Ä
      {"\xE2\x82", "\xE2\x82"},          // a sequence cut short
      {"\xED\xA0\x80", "\xED\xA0\x80"},  // an encoded surrogate
      {"\xC0\x81Q", "\xC0\x81q"},        // an overlong encoding
      {"Ä\xFFÖ", "ä\xFFö"},
  };
  for (const auto& c : cases) EXPECT_EQ(FoldCase(c.text), c.folded) << c.text;
  EXPECT_FALSE(SameTextIgnoreCase("\xFF", "\xFE"));
  EXPECT_TRUE(SameTextIgnoreCase("X\xFFy", "x\xFFY"));
}
#endif

// Each list is in ascending order; neighbours in one inner list compare equal.
TEST(CompareTextIgnoreCase, OrdersLettersIgnoringCase) {
  const std::vector<std::vector<std::string>> order = {
      {""},
      {"1"},
      {"10"},
      {"2"},
      {"a", "A"},
      {"a=1", "A=1"},
      {"apple", "APPLE", "Apple"},
      {"applesauce"},
      {"b", "B"},
      {"Banana"},
      {"cherry", "CHERRY"},
      {"resume", "RESUME"},
      {"résumé", "RÉSUMÉ"},
      {"resumes"},
      {"Z"},
  };
  std::vector<std::pair<std::string, std::size_t>> all;
  for (std::size_t g = 0; g < order.size(); ++g) {
    for (const std::string& text : order[g]) all.emplace_back(text, g);
  }
  for (const auto& [a, ga] : all) {
    for (const auto& [b, gb] : all) {
      const int expected = ga < gb ? -1 : (ga > gb ? 1 : 0);
      EXPECT_EQ(Sign(CompareTextIgnoreCase(a, b)), expected) << a << " / " << b;
      EXPECT_EQ(KeyOrder(a, b), expected) << "keys of " << a << " / " << b;
    }
  }
}

// The key's byte order, its prefixes and the comparison agree on any text, letters beyond
// ASCII and (on Linux) bytes of no well-formed sequence included.
TEST(CollationKey, AgreesWithTheComparison) {
  const std::vector<std::string> pieces = {
      "a",
      "A",
      "b",
      "Z",
      "0",
      "9",
      "=",
      "-",
      " ",
      "\\",
      ".",
      "_",
      "ä",
      "Ä",
      "é",
      "ß",
      "ñ",
      "Ø",
#ifndef _WIN32
      "ı",
      "İ",
      "Ω",
      "ж",
      "中",
      "😀",
      "\xFF",
      "\xC3",
      "\x80",
      "\xE9",
#endif
      "PROGRAM FILES\\VENDOR\\",
  };
  std::mt19937 random(20261222);
  auto text = [&] {
    std::string t;
    for (auto n = random() % 6; n > 0; --n) t += pieces[random() % pieces.size()];
    return t;
  };
  for (int i = 0; i < 3000; ++i) {
    const std::string a = text();
    const std::string b = i % 7 == 0 ? a + text() : text();
    const int order = Sign(CompareTextIgnoreCase(a, b));
    ASSERT_EQ(Sign(CompareTextIgnoreCase(b, a)), -order) << a << " / " << b;
    ASSERT_EQ(KeyOrder(a, b), order) << a << " / " << b;
    const std::string key = CollationKey(a);
    for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{5}, std::size_t{16},
                               key.size(), key.size() + 3}) {
      ASSERT_EQ(CollationKeyPrefix(a, length), key.substr(0, length)) << a << " " << length;
    }
  }
}

// Prefixes of keys of plain ASCII text, which may be made without the collator, match the whole
// key: every printable character, at every place, with a letter beyond ASCII now and then
// (after a character that could begin a contraction with it, too).
TEST(CollationKey, PrefixOfAsciiTextMatchesTheWholeKey) {
  const std::string beyond[] = {"\xC2\xB7", "é", "\xCC\x81"};  // middle dot, é, an accent
  auto check = [](const std::string& text, std::size_t longest) {
    const std::string key = CollationKey(text);
    for (std::size_t length = 1; length <= longest; ++length) {
      ASSERT_EQ(CollationKeyPrefix(text, length), key.substr(0, length)) << text << " " << length;
    }
  };
  // Each character last before the cut, followed by a letter beyond ASCII.
  for (char c = 0x20; c < 0x7F; ++c) {
    for (const std::string& after : beyond) {
      for (std::size_t before : {0, 3, 9}) check(std::string(before, 'x') + c + after, 24);
    }
  }
  std::mt19937 random(4711);
  for (int i = 0; i < 2000; ++i) {
    std::string text;
    for (auto n = random() % 32; n > 0; --n) text += static_cast<char>(0x20 + random() % 95);
    if (i % 3 == 0) text.insert(random() % (text.size() + 1), beyond[random() % 3]);
    check(text, 24);
  }
}

#ifndef _WIN32
// Any bytes at all: folding is idempotent and keeps the text equal to itself, and the key
// agrees with the comparison.
TEST(TextCompare, HoldsForArbitraryBytes) {
  std::mt19937 random(31337);
  auto bytes = [&] {
    std::string t;
    for (auto n = random() % 12; n > 0; --n) t += static_cast<char>(random() % 256);
    return t;
  };
  for (int i = 0; i < 3000; ++i) {
    const std::string a = bytes();
    const std::string b = bytes();
    const std::string folded = FoldCase(a);
    ASSERT_EQ(FoldCase(folded), folded) << a;
    ASSERT_TRUE(SameTextIgnoreCase(a, folded)) << a;
    ASSERT_EQ(Sign(CompareTextIgnoreCase(a, b)), KeyOrder(a, b)) << a << " / " << b;
  }
}
#endif

#ifndef _WIN32
// A byte of no well-formed sequence is read as the Latin-1 letter of its code for the order.
TEST(CompareTextIgnoreCase, ReadsStrayBytesAsLatin1) {
  EXPECT_LT(CompareTextIgnoreCase("e", "\xE9"), 0);
  EXPECT_LT(CompareTextIgnoreCase("\xE9", "f"), 0);
  EXPECT_NE(CompareTextIgnoreCase("\xFF", "\xFE"), 0);
  EXPECT_EQ(CompareTextIgnoreCase("\xE9", "\xC3\xA9"), 0);  // é either way
}
#endif

}  // namespace
}  // namespace ostrel
