// The locale's comparison on Windows: letter case ignored beyond ASCII, and the folded forms and
// collation keys that the pair lists and the shown list rely on agree with CompareStringEx. The
// program's text is UTF-8.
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

INSTANTIATE_TEST_SUITE_P(Pairs, TextCompareWinSame,
                         ::testing::Values(SamePair{"notepad", "NotePad", true},
                                           SamePair{"", "", true}, SamePair{"été", "ÉTÉ", true},
                                           SamePair{"Müller", "MÜLLER", true},
                                           SamePair{"жук", "ЖУК", true},
                                           SamePair{"中文", "中文", true},
                                           SamePair{"a", "b", false}, SamePair{"a", "ab", false},
                                           SamePair{"e", "é", false}, SamePair{"ж", "з", false},
                                           SamePair{"A=B", "a=b", true}, SamePair{"x", "", false}));

TEST(TextCompareWin, OrdersByTheLocaleNotByBytes) {
  // By bytes "Banana" < "apple" and "Zeta" < "été"; the locale puts them the other way.
  EXPECT_LT(CompareTextIgnoreCase("apple", "Banana"), 0);
  EXPECT_LT(CompareTextIgnoreCase("été", "Zeta"), 0);
  EXPECT_GT(CompareTextIgnoreCase("cherry", "BANANA"), 0);
  EXPECT_EQ(CompareTextIgnoreCase("ABC", "abc"), 0);
}

// Every text of a small alphabet that holds the letters, signs and bytes where a locale's rules
// are subtle: letter case, accents, the hyphen and apostrophe of word sorting, the soft hyphen,
// "=", a space, a control byte and the zero byte.
std::vector<std::string> Corpus() {
  const std::vector<std::string> alphabet = {"a", "A",        "b", "B", "é",    "É",  "-",
                                             "'", "\xC2\xAD", "=", " ", "\x01", "\0"s};
  std::vector<std::string> texts{""};
  for (const std::string& c : alphabet) texts.push_back(c);
  for (const std::string& c : alphabet) {
    for (const std::string& d : alphabet) texts.push_back(c + d);
  }
  for (const char* word : {"coop", "co-op", "co'op", "Co-Op", "été", "ete", "ETE"}) {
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
  // "ß" sorts as "ss", so its key takes far more bytes than the text.
  std::string sharp;
  std::wstring wideSharp(400, L'\u00DF');
  for (int i = 0; i < 400; ++i) sharp += "ß";
  const std::string doubled(800, 's');
  const std::string differsAtTheEnd = sharp.substr(0, sharp.size() - 2) + "st";
  EXPECT_TRUE(SameTextIgnoreCase(sharp, doubled));
  EXPECT_EQ(FoldCase(sharp), FoldCase(doubled));
  EXPECT_LT(CompareTextIgnoreCase(sharp, differsAtTheEnd), 0);
  EXPECT_LT(CollationKey(sharp), CollationKey(differsAtTheEnd));
  // The whole key, as the locale makes it when asked for its size first.
  const int size =
      ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE, wideSharp.data(),
                      static_cast<int>(wideSharp.size()), nullptr, 0, nullptr, nullptr, 0);
  ASSERT_GT(size, 0);
  std::string whole(static_cast<std::size_t>(size), '\0');
  ASSERT_EQ(::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE,
                            wideSharp.data(), static_cast<int>(wideSharp.size()),
                            reinterpret_cast<wchar_t*>(whole.data()), size, nullptr, nullptr, 0),
            size);
  whole.pop_back();  // its final zero byte
  EXPECT_EQ(CollationKey(sharp), whole);
}

// The locale's own key of `text`, without its final zero byte.
std::string LocaleKey(const std::string& text) {
  const std::wstring wide(text.begin(), text.end());  // ASCII
  const int size =
      ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE, wide.data(),
                      static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr, 0);
  std::string key(static_cast<std::size_t>(size), '\0');
  ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE, wide.data(),
                  static_cast<int>(wide.size()), reinterpret_cast<wchar_t*>(key.data()), size,
                  nullptr, nullptr, 0);
  key.pop_back();
  return key;
}

TEST(TextCompareWin, KeysAskedAgainInRunsAreTheLocalesKeys) {
  // Lines of a few vendors with long common beginnings, their key prefixes asked as a sort asks
  // them: every line's first bytes, then longer prefixes, run after run, with names folded in
  // between; more lines than the keys held at once, so that held keys are also given up.
  std::vector<std::string> lines;
  for (int i = 0; i < 60000; ++i) {
    const std::string number = std::to_string(100000 + i);
    lines.push_back((i % 2 == 0 ? "CONTOSO OFFICE 2019 " : "FABRIKAM \"CAD\" SUITE ") + number +
                    "=C:\\PROGRAM FILES\\CONTOSO\\OFFICE\\APP" + number + ".EXE");
  }
  std::vector<std::string> keys;
  for (const std::string& line : lines) keys.push_back(LocaleKey(line));
  std::string prefix;
  for (std::size_t length = 15; length <= 120; length *= 2) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      CollationKeyPrefixInto(lines[i], length, prefix);
      ASSERT_EQ(prefix, keys[i].substr(0, length)) << lines[i];
      ASSERT_EQ(FoldCase(lines[i].substr(0, lines[i].find('='))),
                LocaleKey(lines[i].substr(0, lines[i].find('='))))
          << lines[i];
    }
  }
  for (std::size_t i = 0; i < lines.size(); i += 101) {
    ASSERT_EQ(CollationKey(lines[i]), keys[i]) << lines[i];
  }
  for (std::size_t i = 1; i < lines.size(); i += 499) {
    EXPECT_EQ(Sign(CollationKey(lines[i - 1]).compare(CollationKey(lines[i]))),
              Sign(CompareTextIgnoreCase(lines[i - 1], lines[i])))
        << lines[i - 1] << " / " << lines[i];
  }
}

TEST(TextCompareWin, PairNamesMatchBeyondAscii) {
  const StringList list{"PLAIN", "ÉTÉ=summer", "été=later", "ЖУК=bug"};
  EXPECT_EQ(IndexOfPairName(list, "été"), 1);
  EXPECT_EQ(PairValue(list, "éTÉ"), "summer");
  EXPECT_EQ(IndexOfPairName(list, "ete"), -1);
  EXPECT_EQ(PairValue(list, "жук"), "bug");
}

}  // namespace
}  // namespace ostrel::testing
