#include "core/pairs/PairOps.h"
#include "core/shownlist/ShownListPairs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/shownlist/ShownList.h"
#include "core/text/UpperCaseAscii.h"

namespace ostrel {
namespace {

TEST(PairName, IsTheTextBeforeTheFirstEquals) {
  const struct {
    const char* line;
    const char* name;
  } cases[] = {
      {"NAME=VALUE", "NAME"}, {"A=B=C", "A"}, {"=X", ""},
      {"NOEQUALS", ""},       {"", ""},       {" SPACED =  ", " SPACED "},
  };
  for (const auto& c : cases) EXPECT_EQ(PairName(c.line), c.name) << c.line;
}

TEST(UpperCaseAscii, ChangesOnlyAsciiLetters) {
  EXPECT_EQ(UpperCaseAscii("c:\\win\\notepad.exe"), "C:\\WIN\\NOTEPAD.EXE");
  EXPECT_EQ(UpperCaseAscii("grüße ÿ"), "GRüßE ÿ");
  EXPECT_EQ(UpperCaseAscii(std::string("a\0b", 3)), std::string("A\0B", 3));
  EXPECT_EQ(UpperCaseAscii("`az{@AZ["), "`AZ{@AZ[");
}

// Every byte value at every place of a text longer than a machine word, beside bytes of every
// kind, so that no byte changes its neighbours.
TEST(UpperCaseAscii, ChangesEachByteOnItsOwn) {
  auto upper = [](std::string text) {
    for (char& c : text) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
  };
  const std::string neighbours = "a\x7F\x80{`zZ\xFF\xE1q@";
  for (int value = 0; value < 256; ++value) {
    for (std::size_t place = 0; place <= 2 * neighbours.size(); ++place) {
      std::string text = neighbours + neighbours;
      text.insert(place, 1, static_cast<char>(value));
      ASSERT_EQ(UpperCaseAscii(text), upper(text)) << value << " at " << place;
    }
  }
}

// The same behaviour is required of both kinds of list; each test runs over both.
template <typename List>
class PairOpsOnList : public ::testing::Test {};

struct PlainList {
  StringList list;
  void Fill(const StringList& lines) { list = lines; }
  StringList Lines() const { return list; }
};
struct SortedList {
  ShownList list;
  void Fill(const StringList& lines) { list.Assign(lines); }
  StringList Lines() const { return list.Lines(); }
};
using ListKinds = ::testing::Types<PlainList, SortedList>;
TYPED_TEST_SUITE(PairOpsOnList, ListKinds);

TYPED_TEST(PairOpsOnList, EmptyListFindsNothing) {
  TypeParam l;
  EXPECT_EQ(IndexOfPairName(l.list, "A"), -1);
  EXPECT_EQ(IndexOfPairName(l.list, ""), -1);
  EXPECT_EQ(PairValue(l.list, "A"), "");
}

TYPED_TEST(PairOpsOnList, FirstLineOfANameWinsInAnyLetterCase) {
  TypeParam l;
  l.Fill({"A=1", "a=2"});
  EXPECT_EQ(PairValue(l.list, "A"), "1");
  EXPECT_EQ(PairValue(l.list, "a"), "1");
  SetPairValue(l.list, "a", "3");
  const StringList lines = l.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "a=3"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "a=2"), lines.end());
}

TYPED_TEST(PairOpsOnList, LineWithoutEqualsNeverMatches) {
  TypeParam l;
  l.Fill({"NAME", "", "=DEFAULT"});
  EXPECT_EQ(IndexOfPairName(l.list, "NAME"), -1);
  EXPECT_EQ(PairValue(l.list, ""), "DEFAULT");
}

TYPED_TEST(PairOpsOnList, EmptyValueRemovesOnlyTheFirstLineOfThatName) {
  TypeParam l;
  l.Fill({"X=1", "Y=2", "x=3"});
  SetPairValue(l.list, "x", "");
  StringList lines = l.Lines();
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (StringList{"Y=2", "x=3"}));

  SetPairValue(l.list, "Z", "");
  lines = l.Lines();
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (StringList{"Y=2", "x=3"}));
}

TYPED_TEST(PairOpsOnList, NameWithEqualsAddsALineOfAShorterName) {
  TypeParam l;
  l.Fill({"A=OLD"});
  SetPairValue(l.list, "A=B", "Z");
  StringList lines = l.Lines();
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (StringList{"A=B=Z", "A=OLD"}));
  // The first line named A in the list's own order wins: "A=OLD" in the plain list, "A=B=Z"
  // (B sorts before O) in the shown list.
  EXPECT_EQ(PairValue(l.list, "A"), PairValue(l.Lines(), "A"));
  EXPECT_EQ(IndexOfPairName(l.Lines(), "A=B"), -1);
}

TYPED_TEST(PairOpsOnList, ExistingLineTakesTheLetterCaseOfTheNewName) {
  TypeParam l;
  l.Fill({"Notepad=old"});
  SetPairValue(l.list, "NOTEPAD", "new");
  EXPECT_EQ(l.Lines(), (StringList{"NOTEPAD=new"}));
}

TYPED_TEST(PairOpsOnList, CaseIsIgnoredBeyondAscii) {
  TypeParam l;
  l.Fill({"ÄRGER=1", "ÉTÉ=2", "ЖУК=3"});
  EXPECT_EQ(PairValue(l.list, "ärger"), "1");
  EXPECT_EQ(PairValue(l.list, "été"), "2");
  EXPECT_EQ(PairValue(l.list, "жук"), "3");
  EXPECT_EQ(PairValue(l.list, "ete"), "");
}

TYPED_TEST(PairOpsOnList, ValueIsEverythingAfterTheLinesEquals) {
  TypeParam l;
  // Full case folding maps "ß" (two bytes) and "SS" (two bytes) alike, and "ﬀ" (three bytes)
  // to "ff" (two): the value must still start right after the line's own "=".
#ifdef _WIN32
  // The Windows locale takes "ß" (two bytes in UTF-8) for "ss".
  l.Fill({"\xC3\x9F=LIGATURE", "EMPTY=", "EQ=a=b"});
  EXPECT_EQ(PairValue(l.list, "SS"), "LIGATURE");
#else
  l.Fill({"\xEF\xAC\x80=LIGATURE", "EMPTY=", "EQ=a=b"});
  EXPECT_EQ(PairValue(l.list, "FF"), "LIGATURE");
#endif
  EXPECT_EQ(PairValue(l.list, "empty"), "");
  EXPECT_EQ(IndexOfPairName(l.list, "EMPTY") >= 0, true);
  EXPECT_EQ(PairValue(l.list, "eq"), "a=b");
}

TEST(SetPairValueOnPlainList, AppendsNewLinesAtTheEnd) {
  StringList list{"B=1", "A=2"};
  SetPairValue(list, "C", "3");
  SetPairValue(list, "AA", "4");
  EXPECT_EQ(list, (StringList{"B=1", "A=2", "C=3", "AA=4"}));
}

}  // namespace
}  // namespace ostrel
