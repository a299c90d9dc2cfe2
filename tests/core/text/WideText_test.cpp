// The conversion between the program's UTF-8 text and Windows' UTF-16: exact both ways for every
// sequence of units, lone surrogates included.
#include "core/text/win/WideText.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrel::win {
namespace {

TEST(WideText, EveryUnitAndPairComesBackAsItWas) {
  std::wstring all;
  for (unsigned unit = 1; unit <= 0xFFFF; ++unit) all.push_back(static_cast<wchar_t>(unit));
  // Pairs of every kind, a high surrogate at the end, low ones before high ones.
  all += L"\xD800\xDC00\xDBFF\xDFFF\xD83D\xDE00\xDC00\xD800\xD800";
  EXPECT_EQ(WideFromUtf8(Utf8FromWide(all)), all);
  const std::wstring zero(L"a\0b", 3);
  EXPECT_EQ(WideFromUtf8(Utf8FromWide(zero)), zero);
}

TEST(WideText, ConvertsCharactersAndKeepsLoneSurrogatesInTheirThreeByteForm) {
  const struct {
    const char* what;
    std::string utf8;
    std::wstring wide;
  } cases[] = {
      {"ASCII", "C:\\x", L"C:\\x"},
      {"Cyrillic", "\xD0\x96", L"\u0416"},
      {"CJK", "\xE4\xB8\xAD", L"\u4E2D"},
      {"an emoji", "\xF0\x9F\x98\x80", L"\xD83D\xDE00"},
      {"a lone high surrogate",
       "a\xED\xA0\xBD"
       "b",
       L"a\xD83D"
       L"b"},
      {"a lone low surrogate", "\xED\xB8\x80", L"\xDE00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8FromWide(c.wide), c.utf8) << c.what;
    EXPECT_EQ(WideFromUtf8(c.utf8), c.wide) << c.what;
  }
}

TEST(WideText, BytesThatFormNoCharacterAreTheirWindows1252Characters) {
  EXPECT_EQ(WideFromUtf8("a\xFC"
                         "b\x80"),
            L"a\u00FC"
            L"b\u20AC");
  EXPECT_EQ(WideFromUtf8("\xE2\x82"), L"\u00E2\u201A");  // a cut sequence
  EXPECT_EQ(WideFromUtf8("\xC0\xAF"), L"\u00C0\u00AF");  // an overlong form
}

}  // namespace
}  // namespace ostrel::win
