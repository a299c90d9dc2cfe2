// The locale's comparison on Windows: letter case ignored beyond ASCII, and the folded forms and
// collation keys that the pair lists and the shown list rely on agree with CompareStringA.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pairs/PairOps.h"
#include "core/text/TextCompare.h"

namespace ostrel::testing {
namespace {

using namespace std::string_literals;

int Sign(int value) { return (value > 0) - (value < 0); }

struct SamePair {
  std::string a;
  std::string b;
  bool same;
};

class TextCompareWinSame : public ::testing::TestWithParam<SamePair> {};

TEST_P(TextCompareWinSame, MatchesIgnoringLetterCaseBeyondAscii) {
  const SamePair& p = GetParam();
  EXPECT_EQ(SameTextIgnoreCase(p.a, p.b), p.same);
  EXPECT_EQ(FoldCase(p.a) == FoldCase(p.b), p.same);
}

// Code page 1252: E9/C9 are e and E with acute, FC/DC u and U with diaeresis.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TextCompareWinSame,
    ::testing::Values(SamePair{"notepad", "NotePad", true}, SamePair{"", "", true},
                      SamePair{"\xE9t\xE9", "\xC9T\xC9", true},
                      SamePair{"M\xFCller", "M\xDCLLER", true}, SamePair{"a", "b", false},
                      SamePair{"a", "ab", false}, SamePair{"e", "\xE9", false},
                      SamePair{"A=B", "a=b", true}, SamePair{"x", "", false}));

TEST(TextCompareWin, OrdersByTheLocaleNotByBytes) {
  // By bytes "Banana" < "apple" and "Zeta" < "\xE9t\xE9"; the locale puts them the other way.
  EXPECT_LT(CompareTextIgnoreCase("apple", "Banana"), 0);
  EXPECT_LT(CompareTextIgnoreCase("\xE9t\xE9", "Zeta"), 0);
  EXPECT_GT(CompareTextIgnoreCase("cherry", "BANANA"), 0);
  EXPECT_EQ(CompareTextIgnoreCase("ABC", "abc"), 0);
}

// Every text of a small alphabet that holds the letters, signs and bytes where a locale's rules
// are subtle: letter case, accents, the hyphen and apostrophe of word sorting, the soft hyphen,
// "=", a space, a control byte and the zero byte.
std::vector<std::string> Corpus() {
  const std::string alphabet = "aAbB\xE9\xC9-'\xAD= \x01"s + '\0';
  std::vector<std::string> texts{""};
  for (char c : alphabet) texts.emplace_back(1, c);
  for (char c : alphabet) {
    for (char d : alphabet) texts.push_back(std::string{c, d});
  }
  for (const char* word : {"coop", "co-op", "co'op", "Co-Op", "\xE9t\xE9", "ete", "ETE"}) {
    texts.emplace_back(word);
  }
  return texts;
}

TEST(TextCompareWin, FoldedFormsAndKeysAgreeWithTheComparison) {
  const std::vector<std::string> texts = Corpus();
  std::vector<std::string> keys;
  std::vector<std::string> folded;
  for (const std::string& text : texts) {
    keys.push_back(CollationKey(text));
    folded.push_back(FoldCase(text));
  }
  int disagreements = 0;
  for (std::size_t i = 0; i < texts.size() && disagreements < 10; ++i) {
    for (std::size_t j = 0; j < texts.size() && disagreements < 10; ++j) {
      const int order = Sign(CompareTextIgnoreCase(texts[i], texts[j]));
      const int keyOrder = Sign(keys[i].compare(keys[j]));
      const bool same = SameTextIgnoreCase(texts[i], texts[j]);
      if (order != keyOrder || same != (order == 0) || same != (folded[i] == folded[j])) {
        ++disagreements;
        ADD_FAILURE() << ::testing::PrintToString(texts[i]) << " vs "
                      << ::testing::PrintToString(texts[j]) << ": compare " << order << ", keys "
                      << keyOrder << ", same " << same;
      }
    }
  }
}

TEST(TextCompareWin, LongTextsOfExpandingLettersKeepWholeKeys) {
  // "\xDF" (sharp s) sorts as "ss", so its key takes far more bytes than the text.
  const std::string sharp(400, '\xDF');
  const std::string doubled(800, 's');
  const std::string differsAtTheEnd = std::string(399, '\xDF') + "st";
  EXPECT_TRUE(SameTextIgnoreCase(sharp, doubled));
  EXPECT_EQ(FoldCase(sharp), FoldCase(doubled));
  EXPECT_LT(CompareTextIgnoreCase(sharp, differsAtTheEnd), 0);
  EXPECT_LT(CollationKey(sharp), CollationKey(differsAtTheEnd));
  // The whole key, as the locale makes it when asked for its size first.
  const int size = ::LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE,
                                  sharp.data(), static_cast<int>(sharp.size()), nullptr, 0);
  ASSERT_GT(size, 0);
  std::string whole(static_cast<std::size_t>(size), '\0');
  ASSERT_EQ(::LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE, sharp.data(),
                           static_cast<int>(sharp.size()), whole.data(), size),
            size);
  whole.pop_back();  // its final zero byte
  EXPECT_EQ(CollationKey(sharp), whole);
}

TEST(TextCompareWin, PairNamesMatchBeyondAscii) {
  const StringList list{"PLAIN", "\xC9T\xC9=summer", "\xE9t\xE9=later"};
  EXPECT_EQ(IndexOfPairName(list, "\xE9t\xE9"), 1);
  EXPECT_EQ(PairValue(list, "\xE9T\xC9"), "summer");
  EXPECT_EQ(IndexOfPairName(list, "ete"), -1);
}

}  // namespace
}  // namespace ostrel::testing
