// Type-ahead in the shown list: the prefix search on the list, and the typed characters, pauses
// and repeated letters over it.
#include "core/editor/TypeAhead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/shownlist/ShownList.h"
#include "core/text/TextBeginsWith.h"

namespace ostrel {
namespace {

using std::chrono::milliseconds;

// Shown: "", "=X", "ALPHA=1", "alpine=2", "BETA=3", "beta=4", "Ärger=5", "Straße=6", "ZEBRA=7",
// "ZZZAPP=8" (Ä after A and before B, ß as ss).
const StringList kLines = {"ZZZAPP=8",
                           "beta=4",
                           "ALPHA=1",
                           "\xC3\x84rger=5",
                           "",
                           "alpine=2",
                           "BETA=3",
                           "=X",
                           "ZEBRA=7",
                           "Stra\xC3\x9F"
                           "e=6"};

// One row of the table below. The name appears only in the failure trace.
struct PrefixCase {
  const char* name;
  std::string prefix;
  // The row where the search starts. It may lie beyond the last row, as 99 and 10 do for a list of
  // ten lines.
  int from;
  std::string expected;  // the line found, or "-" for none
};

// Each case searches from its row to the end and then round to the top. With "b" from row 6 the
// answer is "beta=4", the line at that row, although "BETA=3" stands one row earlier. With "a"
// from row 6 nothing further down matches, so the search comes round to row 2, "ALPHA=1".
TEST(ShownListFindPrefix, FindsTheFirstLineThatBeginsWithTheText) {
  ShownList list;
  list.Assign(kLines);
  // The start rows in the table are plain numbers that hold only for the expected sorting, so a
  // different order stops the test here.
  ASSERT_EQ(list.Line(2), "ALPHA=1");
  const PrefixCase cases[] = {
      {"empty prefix: the line at from", "", 3, "alpine=2"},
      {"empty prefix from outside: the first line", "", 99, ""},
      {"one letter", "a", 0, "ALPHA=1"},
      {"case ignored", "ALP", 0, "ALPHA=1"},
      {"more letters past the first of the letter", "alpi", 0, "alpine=2"},
      {"a whole line", "beta=4", 0, "beta=4"},
      {"a whole line in other case", "BETA=4", 0, "beta=4"},
      {"from a line that begins with it: that line", "b", 6, "beta=4"},
      {"from past the lines that begin with it: round to the first", "a", 6, "ALPHA=1"},
      {"from past the last line", "z", 10, "ZEBRA=7"},
      {"no match between lines", "AQ", 0, "-"},
      {"no match before the first line", "!", 0, "-"},
      {"past the last line", "zzzz", 0, "-"},
      {"longer than every line it shares its start with", "ZZZAPP=8 and more", 0, "-"},
      {"the separator", "=", 0, "=X"},
      {"non-ASCII, other case", "\xC3\xA4r", 0, "\xC3\x84rger=5"},
      {"non-ASCII letter is not its base letter", "\xC3\xA4", 0, "\xC3\x84rger=5"},
      {"a base letter does not match its accented letter", "ar", 0, "-"},
      {"ZZ", "zz", 0, "ZZZAPP=8"},
  };
  for (const PrefixCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int row = list.FindPrefix(c.prefix, c.from);
    // "-" stands for no match because the empty string is itself a line of the list, expected by
    // the second case.
    if (c.expected == "-") {
      EXPECT_EQ(row, -1);
    } else {
      // This must stop the case on failure, or Line would be asked for row -1.
      ASSERT_GE(row, 0);
      EXPECT_EQ(list.Line(row), c.expected);
    }
  }
}

// An empty prefix fits every line, yet without lines there is no row to return, so even that
// search gives -1.
TEST(ShownListFindPrefix, AnEmptyListFindsNothing) {
  ShownList list;
  EXPECT_EQ(list.FindPrefix("", 0), -1);
  EXPECT_EQ(list.FindPrefix("a", 0), -1);
}

// Letter case that changes a character's length: "ß" is "ss" when case is ignored.
TEST(ShownListFindPrefix, LetterCaseMayChangeTheLength) {
  // "STRASS" has six letters but covers only the five characters "Straß" of the line, so neither a
  // character count nor a byte count of the prefix tells where the match ends.
  ShownList list;
  list.Assign(kLines);
  for (const char* prefix : {"STRASS", "stra\xC3\x9F", "Stra"}) {
    SCOPED_TRACE(prefix);
    const int row = list.FindPrefix(prefix);
    ASSERT_GE(row, 0);
    EXPECT_EQ(list.Line(row),
              "Stra\xC3\x9F"
              "e=6");
  }
}

TEST(ShownListFindPrefix, FindsAmongManyLinesAsAScanWould) {
  StringList lines;
  // The numbers are multiples of 7 up to 34993, so "app34993" matches one line, while "APP4999"
  // and "app99999" match none and must give -1.
  for (int i = 0; i < 5000; ++i) lines.push_back("APP" + std::to_string(i * 7) + "=x");
  lines.push_back("ZZZAPP=C:\\Z.EXE");
  ShownList list;
  list.Assign(lines);
  for (const char* prefix : {"app1", "APP4999", "app34993", "app5", "app99999", "ap", "b", "zz"}) {
    SCOPED_TRACE(prefix);
    // The scan stops at the lowest matching row and stays at -1 without one, which is also what
    // FindPrefix returns then.
    int scanned = -1;
    for (int row = 0; row < list.Count() && scanned < 0; ++row)
      if (BeginsWithIgnoreCase(list.Line(row), prefix)) scanned = row;
    EXPECT_EQ(list.FindPrefix(prefix), scanned);
  }
}

// Lines that begin with a text need not lie next to each other: accents count only after the
// base letters, so "\xC3\x89Z=1" follows every "EA..." line, however many there are. Each list
// is checked against a plain scan for the next line from each row, round to the top.
TEST(ShownListFindPrefix, FindsEveryLineHoweverManyLieBetween) {
  struct ListCase {
    const char* name;
    StringList lines;
  };
  // Numbering from 1000 keeps every number at four digits. "ea1399" is thus the last generated
  // line of the list with 400 plain "EA" lines, and is absent from the one with 100.
  auto many = [](const char* stem, int count, StringList extra) {
    StringList lines = std::move(extra);
    for (int i = 0; i < count; ++i) lines.push_back(stem + std::to_string(1000 + i));
    return lines;
  };
  const ListCase lists[] = {
      {"accented line behind 100 plain ones", many("EA", 100, {"\xC3\x89Z=1"})},
      {"accented line behind 3000 plain ones", many("EA", 3000, {"\xC3\x89Z=1"})},
      {"accented lines on both sides of plain ones", many("EM", 500,
                                                          {"\xC3\x89"
                                                           "A=1",
                                                           "\xC3\xA9z=2", "\xC3\x89ZZ=3", "EZ=4"})},
      {"plain line behind accented ones", many("\xC3\x89"
                                               "A",
                                               700, {"EZ=1", "eb=2"})},
      {"second letter accented", many("EA", 400, {"E\xC3\x81Z=1", "e\xC3\xA1=2"})},
  };
  // Every line begins with a plain or accented "e", so "f" and "d" cover prefixes that match
  // nothing, on either side of the lines.
  const std::string prefixes[] = {"\xC3\xA9",
                                  "\xC3\x89z",
                                  "e",
                                  "ez",
                                  "ea1",
                                  "ea1399",
                                  "e\xC3\xA1",
                                  "\xC3\xA9"
                                  "a",
                                  "em",
                                  "f",
                                  "d"};
  for (const ListCase& c : lists) {
    SCOPED_TRACE(c.name);
    ShownList list;
    list.Assign(c.lines);
    for (const std::string& prefix : prefixes) {
      SCOPED_TRACE(prefix);
      // Filled from the top row downwards, so it is in ascending order, which lower_bound below
      // requires.
      std::vector<int> rows;  // the rows that begin with the prefix
      for (int row = 0; row < list.Count(); ++row)
        if (BeginsWithIgnoreCase(list.Line(row), prefix)) rows.push_back(row);
      // Rows 0 to 16 are each tried as the start. After that the step grows with the row, which
      // keeps the list of 3000 lines affordable.
      for (int from = 0; from < list.Count(); from += 1 + from / 16) {
        // The first matching row at or after the start. With matches at rows 2 and 40, starting at
        // 2 gives 2, starting at 3 gives 40, and starting at 41 goes round to 2.
        const auto next = std::lower_bound(rows.begin(), rows.end(), from);
        const int expected = rows.empty() ? -1 : (next == rows.end() ? rows.front() : *next);
        ASSERT_EQ(list.FindPrefix(prefix, from), expected) << "from " << from;
      }
    }
  }
}

// What each key selects, typed at the given milliseconds, from no selection.
struct Keys {
  const char* name;
  // The character is a string because one in UTF-8 may take several bytes. Times are points on one
  // clock, not gaps between keys.
  std::vector<std::pair<std::string, int>> keys;  // character, time
  // Must have one entry for each key. A key that finds nothing repeats the line before it.
  std::vector<std::string> selected;              // after each key: the selected line
};

// A key less than 1000 ms after the last one extends the text, so "b" at 999 searches for "ab" and
// finds nothing, while at 1000 it searches for "b". Extending may stay on the selected line, as
// "al" does on "ALPHA=1". A repeated letter steps on instead: the third "z" goes round to
// "ZEBRA=7" although "ZZZAPP=8" begins with "zzz".
TEST(TypeAhead, SelectsAsAStandardListDoes) {
  ShownList list;
  list.Assign(kLines);
  const Keys cases[] = {
      {"letters in quick succession",
       {{"a", 0}, {"l", 100}, {"p", 200}, {"i", 300}},
       {"ALPHA=1", "ALPHA=1", "ALPHA=1", "alpine=2"}},
      {"case ignored", {{"B", 0}, {"E", 10}}, {"BETA=3", "BETA=3"}},
      {"a pause starts a new search", {{"a", 0}, {"b", 1000}}, {"ALPHA=1", "BETA=3"}},
      {"no pause: the search goes on and finds nothing",
       {{"a", 0}, {"b", 999}},
       {"ALPHA=1", "ALPHA=1"}},
      {"one letter again and again steps, round to the first",
       {{"b", 0}, {"b", 100}, {"B", 200}, {"b", 300}},
       {"BETA=3", "beta=4", "BETA=3", "beta=4"}},
      {"one letter after a pause steps too", {{"a", 0}, {"a", 5000}}, {"ALPHA=1", "alpine=2"}},
      {"zz", {{"z", 0}, {"z", 50}}, {"ZEBRA=7", "ZZZAPP=8"}},
      {"zzz goes round", {{"z", 0}, {"z", 50}, {"z", 100}}, {"ZEBRA=7", "ZZZAPP=8", "ZEBRA=7"}},
      {"a letter that begins no line keeps the selection",
       {{"a", 0}, {"q", 2000}},
       {"ALPHA=1", "ALPHA=1"}},
      {"a clock that went back starts a new search",
       {{"a", 5000}, {"b", 100}},
       {"ALPHA=1", "BETA=3"}},
      {"non-ASCII", {{"\xC3\xA4", 0}}, {"\xC3\x84rger=5"}},
  };
  for (const Keys& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case, since the typed text and the time of the last key carry over
    // between calls.
    TypeAhead typeAhead;
    int selected = -1;
    ASSERT_EQ(c.keys.size(), c.selected.size());
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      const int row =
          typeAhead.Type(list, c.keys[i].first, selected, milliseconds(c.keys[i].second));
      // The caller keeps the selection: Type only returns a row, and a negative one leaves the
      // selected line as it was.
      if (row >= 0) selected = row;
      ASSERT_GE(selected, 0) << "key " << i;
      EXPECT_EQ(list.Line(selected), c.selected[i]) << "key " << i;
    }
  }
}

TEST(TypeAhead, ANewSearchStartsAfterTheSelectedLineAndResetForgets) {
  ShownList list;
  list.Assign(kLines);
  TypeAhead typeAhead;
  // The second of the two lines that begin with "b", so a search starting after it has to go round
  // to reach "BETA=3".
  const int beta = list.FindPrefix("beta=4");
  EXPECT_EQ(list.Line(typeAhead.Type(list, "b", beta, milliseconds(0))), "BETA=3")
      << "from the line after the selected one, round to the first";
  EXPECT_EQ(typeAhead.Typed(), "b");
  // Only the collected text matters here, so the returned row is ignored.
  typeAhead.Type(list, "e", beta, milliseconds(10));
  EXPECT_EQ(typeAhead.Typed(), "be");
  typeAhead.Reset();
  EXPECT_EQ(typeAhead.Typed(), "");
  // Only 10 ms have passed since "e", so without the Reset the text would become "bez", which
  // begins no line.
  EXPECT_EQ(list.Line(typeAhead.Type(list, "z", -1, milliseconds(20))), "ZEBRA=7")
      << "a new search, without a pause";
}

}  // namespace
}  // namespace ostrel
