#include "core/shownlist/ShownList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/pairs/PairOps.h"
#include "core/pairs/PairSettings.h"
#include "core/shownlist/ShownListPairs.h"
#include "core/text/TextCompare.h"
#include "tests/core/shownlist/FailingAllocation.h"

namespace ostrel {
namespace {

bool ShownBefore(const std::string& a, const std::string& b) {
  const int c = CompareTextIgnoreCase(a, b);
  return c != 0 ? c < 0 : a < b;
}

// What the shown list must behave like: a vector kept sorted by the comparison, ties by bytes,
// searched line by line.
struct ReferenceList {
  StringList lines;

  int Add(const std::string& line) {
    const auto at = std::upper_bound(lines.begin(), lines.end(), line, ShownBefore);
    const auto row = at - lines.begin();
    lines.insert(at, line);
    return static_cast<int>(row);
  }
  void Remove(int row) { lines.erase(lines.begin() + row); }
  void Assign(StringList from) {
    std::sort(from.begin(), from.end(), ShownBefore);
    lines = std::move(from);
  }
};

TEST(ShownList, KeepsLinesInOrderIgnoringCaseTiesByBytes) {
  ShownList list;
  list.Assign({"b=2", "a=1", "B=1", "A=1", "", "PLAIN", "=X", "10=x", "9=x"});
  EXPECT_EQ(list.Lines(),
            (StringList{"", "=X", "10=x", "9=x", "A=1", "a=1", "B=1", "b=2", "PLAIN"}));
  list.Add("a=0");
  list.Add("A=1");  // a duplicate goes beside its twin
  EXPECT_EQ(list.Lines(), (StringList{"", "=X", "10=x", "9=x", "a=0", "A=1", "A=1", "a=1", "B=1",
                                      "b=2", "PLAIN"}));
}

TEST(ShownList, FindsTheFirstLineOfANameInShownOrder) {
  ShownList list;
  list.Assign({"b=2", "PLAIN", "=X", "B=1", "", "a=0", "=", "ÄRGER=3"});
  // Shown: "", "=", "=X", "a=0", "ÄRGER=3", "B=1", "b=2", "PLAIN"
  const struct {
    std::string name;
    std::string line;  // empty: not found
  } cases[] = {
      {"b", "B=1"},  {"B", "B=1"}, {"a", "a=0"}, {"ärger", "ÄRGER=3"},
      {"", "="},      // the first line beginning with "=" in shown order
      {"PLAIN", ""},  // a line without "=" is never found
      {"c", ""},     {"b=2", ""},
  };
  for (const auto& c : cases) {
    const int row = list.FindPairName(c.name);
    if (c.line.empty()) {
      EXPECT_EQ(row, -1) << c.name;
    } else {
      ASSERT_GE(row, 0) << c.name;
      EXPECT_EQ(list.Line(row), c.line) << c.name;
    }
  }
  list.Remove(list.FindPairName(""));
  EXPECT_EQ(list.Line(list.FindPairName("")), "=X");
  list.Remove(list.FindPairName(""));
  EXPECT_EQ(list.FindPairName(""), -1);
}

TEST(ShownList, ReplaceTakesACopyOfTheLineItReplaces) {
  ShownList list;
  list.Assign({"A=1", "B=2", "C=3"});
  // The text passed in is the line that goes away.
  EXPECT_EQ(list.Replace(1, list.Line(1)), 1);
  EXPECT_EQ(list.Lines(), (StringList{"A=1", "B=2", "C=3"}));
  EXPECT_EQ(list.Replace(0, "D=4"), 2);
  EXPECT_EQ(list.Lines(), (StringList{"B=2", "C=3", "D=4"}));
  EXPECT_EQ(list.FindPairName("a"), -1);
  EXPECT_EQ(list.Line(list.FindPairName("d")), "D=4");
}

TEST(ShownList, RejectsRowsOutsideTheList) {
  ShownList list;
  EXPECT_THROW(list.Line(0), std::out_of_range);
  EXPECT_THROW(list.Remove(0), std::out_of_range);
  list.Add("A=1");
  for (int row : {-1, 1}) {
    EXPECT_THROW(list.Line(row), std::out_of_range) << row;
    EXPECT_THROW(list.Remove(row), std::out_of_range) << row;
    EXPECT_THROW(list.Replace(row, "B=2"), std::out_of_range) << row;
  }
  EXPECT_EQ(list.Lines(), StringList{"A=1"});
}

// Lines that agree on a long beginning differ only far into their keys: filling must still
// order them as adding them one by one does, whatever their length and letter case.
TEST(ShownList, OrdersLinesWithLongCommonBeginnings) {
  std::mt19937 random(99);
  const std::string common = "C:\\PROGRAM FILES\\VENDOR\\";
  const std::vector<std::string> tails = {"", "a", "A", "b", "é", "=", "=x", "1", " "};
  StringList lines;
  for (int i = 0; i < 600; ++i) {
    std::string line;
    for (auto n = 1 + random() % 8; n > 0; --n) line += common.substr(0, random() % common.size());
    line += common;
    for (auto n = random() % 4; n > 0; --n) line += tails[random() % tails.size()];
    lines.push_back(line);
    if (i % 10 == 0) lines.push_back(line);  // a twin
  }
  ShownList filled;
  filled.Assign(lines);
  ShownList added;
  ReferenceList reference;
  for (const std::string& line : lines) {
    added.Add(line);
    reference.Add(line);
  }
  EXPECT_EQ(filled.Lines(), reference.lines);
  EXPECT_EQ(added.Lines(), reference.lines);
  // Lines added to the filled list find their places among the filled ones.
  for (std::size_t i = 0; i < lines.size(); i += 7) {
    ASSERT_EQ(filled.Add(lines[i]), reference.Add(lines[i])) << lines[i];
  }
  EXPECT_EQ(filled.Lines(), reference.lines);
}

#ifndef _WIN32
TEST(ShownList, HoldsTextThatIsNotWellFormedUtf8) {
  ShownList list;
  list.Assign({"\xFF=1", "B\xC3=2", "\xC3\x84=3", "a\x80=4"});
  ReferenceList reference;
  reference.Assign({"\xFF=1", "B\xC3=2", "\xC3\x84=3", "a\x80=4"});
  EXPECT_EQ(list.Lines(), reference.lines);
  EXPECT_EQ(list.Line(list.FindPairName("\xFF")), "\xFF=1");
  EXPECT_EQ(list.Line(list.FindPairName("b\xC3")), "B\xC3=2");
  EXPECT_EQ(list.FindPairName("\xFE"), -1);
}
#endif

// Events as the observer sees them, with the list's count at that moment.
class RecordingObserver final : public ShownListObserver {
 public:
  explicit RecordingObserver(const ShownList& list) : list_(list) {}
  std::vector<std::string> events;

  void ShownListAboutToReset() override { Record("about to reset", -1); }
  void ShownListReset() override { Record("reset", -1); }
  void ShownListAboutToInsert(int row) override { Record("about to insert", row); }
  void ShownListInserted(int row) override { Record("inserted", row); }
  void ShownListAboutToRemove(int row) override { Record("about to remove", row); }
  void ShownListRemoved(int row) override { Record("removed", row); }

 private:
  void Record(const std::string& what, int row) {
    events.push_back(what + (row < 0 ? "" : " " + std::to_string(row)) + " of " +
                     std::to_string(list_.Count()));
  }
  const ShownList& list_;
};

TEST(ShownList, TellsTheObserverBeforeAndAfterEveryChange) {
  ShownList list;
  RecordingObserver observer(list);
  list.SetObserver(&observer);
  const struct {
    const char* what;
    void (*change)(ShownList&);
    std::vector<std::string> events;
  } cases[] = {
      {"assign",
       [](ShownList& l) {
         l.Assign({"C=3", "A=1"});
       },
       {"about to reset of 0", "reset of 2"}},
      {"add", [](ShownList& l) { l.Add("B=2"); }, {"about to insert 1 of 2", "inserted 1 of 3"}},
      {"remove", [](ShownList& l) { l.Remove(0); }, {"about to remove 0 of 3", "removed 0 of 2"}},
      {"replace",
       [](ShownList& l) { l.Replace(0, "Z=9"); },
       {"about to remove 0 of 2", "removed 0 of 1", "about to insert 1 of 1", "inserted 1 of 2"}},
      {"set pair",
       [](ShownList& l) { SetPairValue(l, "a", "0"); },
       {"about to insert 0 of 2", "inserted 0 of 3"}},
      {"clear", [](ShownList& l) { l.Clear(); }, {"about to reset of 3", "reset of 0"}},
  };
  for (const auto& c : cases) {
    observer.events.clear();
    c.change(list);
    EXPECT_EQ(observer.events, c.events) << c.what;
  }
  list.SetObserver(nullptr);
  observer.events.clear();
  list.Add("A=1");
  EXPECT_TRUE(observer.events.empty());
}

// Swapping exchanges the lines; each list keeps its own observer, each told a reset with the
// count before and after.
TEST(ShownList, SwapContentExchangesLinesAndKeepsEachObserver) {
  ShownList shown;
  ShownList hidden;
  shown.Assign({"B=2", "A=1"});
  hidden.Assign({"C=3"});
  RecordingObserver shownObserver(shown);
  RecordingObserver hiddenObserver(hidden);
  shown.SetObserver(&shownObserver);
  hidden.SetObserver(&hiddenObserver);
  shown.SwapContent(hidden);
  EXPECT_EQ(shown.Lines(), (StringList{"C=3"}));
  EXPECT_EQ(hidden.Lines(), (StringList{"A=1", "B=2"}));
  EXPECT_EQ(shownObserver.events, (std::vector<std::string>{"about to reset of 2", "reset of 1"}));
  EXPECT_EQ(hiddenObserver.events, (std::vector<std::string>{"about to reset of 1", "reset of 2"}));
  shownObserver.events.clear();
  shown.Add("D=4");
  EXPECT_EQ(shownObserver.events,
            (std::vector<std::string>{"about to insert 1 of 1", "inserted 1 of 2"}));
  EXPECT_EQ(shown.FindPairName("d"), 1) << "the name index went with the lines";
  shownObserver.events.clear();
  shown.SwapContent(shown);
  EXPECT_EQ(shownObserver.events, (std::vector<std::string>{"about to reset of 2", "reset of 2"}));
  EXPECT_EQ(shown.Lines(), (StringList{"C=3", "D=4"}));
  shown.SetObserver(nullptr);
  hidden.SetObserver(nullptr);
}

// Random adds, removes, replaces, finds and refills against the reference, enough lines to
// fill, split and merge many blocks, with names that collide in letter case, lines without
// "=", empty names, duplicates and long common beginnings.
TEST(ShownList, MatchesTheReferenceUnderRandomChanges) {
  const std::vector<std::string> pieces = {
      "a",
      "A",
      "b",
      "B",
      "z",
      "0",
      "7",
      " ",
      "-",
      "\\",
      "é",
      "É",
      "ß",
      "ss",
      "SS",
#ifndef _WIN32
      "\xFF",
      "\xC3",
#endif
      "C:\\PROGRAM FILES\\VENDOR\\APPLICATION",
  };
  std::mt19937 random(1222);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  auto name = [&] {
    std::string n;
    for (auto k = pick(4); k > 0; --k) n += pieces[pick(pieces.size())];
    return n;
  };
  auto line = [&] {
    switch (pick(10)) {
      case 0: return name();        // no "="
      case 1: return "=" + name();  // empty name
      default: return name() + "=" + name();
    }
  };

  ShownList list;
  ReferenceList reference;
  auto checkAll = [&](int step) {
    ASSERT_EQ(list.Count(), static_cast<int>(reference.lines.size())) << step;
    ASSERT_EQ(list.Lines(), reference.lines) << step;
  };

  StringList start;
  for (int i = 0; i < 1500; ++i) start.push_back(line());
  list.Assign(start);
  reference.Assign(start);
  checkAll(-1);

  // Grow well past a block's split size, shrink until blocks merge, grow again.
  const struct {
    int steps;
    unsigned adds;  // in tenths; removes take the next share
    unsigned removes;
  } phases[] = {{3000, 7, 1}, {4500, 1, 7}, {1500, 7, 1}};
  int step = 0;
  for (const auto& phase : phases) {
    for (int i = 0; i < phase.steps; ++i, ++step) {
      const auto op = pick(10);
      if (op < phase.adds || reference.lines.empty()) {
        const std::string l = line();
        const int row = list.Add(l);
        ASSERT_EQ(row, reference.Add(l)) << step << " " << l;
      } else if (op < phase.adds + phase.removes) {
        const int row = static_cast<int>(pick(reference.lines.size()));
        list.Remove(row);
        reference.Remove(row);
      } else if (op < 9) {
        const int row = static_cast<int>(pick(reference.lines.size()));
        const std::string l = line();
        const int to = list.Replace(row, l);
        reference.Remove(row);
        ASSERT_EQ(to, reference.Add(l)) << step << " " << l;
      } else {
        const std::string n =
            pick(2) == 0 ? PairName(reference.lines[pick(reference.lines.size())]) : name();
        ASSERT_EQ(list.FindPairName(n), IndexOfPairName(reference.lines, n)) << step << " " << n;
      }
      if (!reference.lines.empty()) {
        const auto row = pick(reference.lines.size());
        ASSERT_EQ(list.Line(static_cast<int>(row)), reference.lines[row]) << step;
      }
      if (step % 500 == 0) checkAll(step);
    }
    checkAll(step);
  }

  list.Clear();
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(list.FindPairName("a"), -1);
  list.Add("a=1");
  EXPECT_EQ(list.FindPairName("A"), 0);
}

// The one-pass merge of settings against SetPairValue applied setting by setting: the same
// lines in the same order.
// An empty value that is kept sets the first line of its name, or a new one, to "NAME=".
struct Setting {
  std::string name;
  std::string value;
  PairSettings::Empty empty = PairSettings::Empty::Removes;
};

StringList SetOneByOne(const StringList& start, const std::vector<Setting>& settings) {
  ShownList list;
  list.Assign(start);
  for (const Setting& s : settings) {
    if (!s.value.empty() || s.empty == PairSettings::Empty::Removes) {
      SetPairValue(list, s.name, s.value);
    } else if (const int row = list.FindPairName(s.name); row >= 0) {
      list.Replace(row, s.name + "=");
    } else {
      list.Add(s.name + "=");
    }
  }
  return list.Lines();
}

StringList SetInOnePass(const StringList& start, const std::vector<Setting>& settings) {
  PairSettings all;
  for (const Setting& s : settings) all.Add(s.name, s.value, s.empty);
  ShownList list;
  list.Assign(start);
  list.SetPairValues(all);
  return list.Lines();
}

// A block that gets too small beside a nearly full one: the two cannot become one block, so
// they share their lines, whether they go from the block before to the one after or the other
// way, and whichever of the two lost a line. Afterwards each line is found where it is, and
// lines added beside each line go to the rows the sorted lines give.
TEST(ShownList, ShrinkingBesideAFullBlockKeepsEveryRow) {
  auto line = [](int i) { return "L" + std::to_string(100000 + i) + "=1"; };
  // Four blocks of 64 filled lines, each with `added` lines more, the third shrinking to
  // below a block's least size from its start or from its end.
  const struct {
    const char* what;
    std::vector<int> added;
    bool fromEnd;
  } cases[] = {
      {"into the block before, from its end", {0, 56, 0, 64}, true},
      {"into the block before, from its start", {0, 56, 0, 64}, false},
      {"into the block after, from its end", {0, 64, 0, 56}, true},
      {"into the block after, from its start", {0, 64, 0, 56}, false},
      {"the last block, from its end", {0, 0, 64, 0}, true},
  };
  for (const auto& c : cases) {
    StringList start;
    for (int i = 0; i < 4 * 64; ++i) start.push_back(line(4 * i));
    ShownList list;
    ReferenceList reference;
    list.Assign(start);
    reference.Assign(start);
    for (int block = 0; block < 4; ++block) {
      for (int i = 0; i < c.added[block]; ++i) {
        const std::string added = line(4 * (64 * block + i) + 1);
        ASSERT_EQ(list.Add(added), reference.Add(added)) << c.what;
      }
    }
    const int shrinking = c.added[2] == 0 ? 2 : 3;
    int first = 0;
    for (int block = 0; block < shrinking; ++block) first += 64 + c.added[block];
    for (int size = 64 + c.added[shrinking]; size > 64 + c.added[shrinking] - 60; --size) {
      const int row = c.fromEnd ? first + size - 1 : first;
      list.Remove(row);
      reference.Remove(row);
    }
    ASSERT_EQ(list.Lines(), reference.lines) << c.what;
    for (int row = 0; row < list.Count(); row += 5) {
      ASSERT_EQ(list.FindPairName(PairName(reference.lines[row])), row) << c.what;
    }
    const StringList held = reference.lines;
    for (const std::string& at : held) {
      const int n = std::stoi(at.substr(1, 6)) - 100000;
      for (const int side : {-1, 2}) {
        const std::string added = line(n + side);
        if (std::find(reference.lines.begin(), reference.lines.end(), added) !=
            reference.lines.end()) {
          continue;
        }
        ASSERT_EQ(list.Add(added), reference.Add(added)) << c.what << " " << added;
      }
    }
    EXPECT_EQ(list.Lines(), reference.lines) << c.what;
  }
}

TEST(ShownListSetPairValues, GivesTheLinesOfSettingEachPairInTurn) {
  const struct {
    const char* what;
    StringList start;
    std::vector<Setting> settings;
    StringList expected;
  } cases[] = {
      {"into an empty list, later settings win",
       {},
       {{"B", "1"}, {"a", "1"}, {"A", "2"}, {"B", ""}, {"C", "3"}},
       {"A=2", "C=3"}},
      {"replaces, removes, adds, leaves other lines alone",
       {"KEEP=1", "name=old", "GONE=x", "PLAIN"},
       {{"NAME", "new"}, {"gone", ""}, {"MISSING", ""}, {"ADDED", "y"}},
       {"ADDED=y", "KEEP=1", "NAME=new", "PLAIN"}},
      // "DUP=1" is first; its replacement "DUP=9" then sorts after "dup=2", which the next
      // setting of the name therefore finds.
      {"a replaced line moves past its twin",
       {"DUP=1", "dup=2"},
       {{"DUP", "9"}, {"Dup", "0"}},
       {"Dup=0", "DUP=9"}},
      {"removals take the first line of a name each",
       {"X=1", "x=2", "X=3"},
       {{"x", ""}, {"X", ""}},
       {"X=3"}},
      // A name with "=" never finds a line but adds one, which its own name then finds.
      {"a name with an equals sign",
       {"A=0"},
       {{"A=B", "Z"}, {"A", ""}, {"A", ""}, {"A=C", ""}},
       {}},
      {"the empty name and lines without equals",
       {"=X", "PLAIN", ""},
       {{"", "Y"}, {"PLAIN", "1"}},
       {"", "=Y", "PLAIN", "PLAIN=1"}},
      {"the same line twice", {"A=1"}, {{"A", "1"}, {"a", "1"}}, {"a=1"}},
      {"kept empty values set lines, removals still remove",
       {"A=1", "a=2", "GONE=x"},
       {{"a", "", PairSettings::Empty::Kept},
        {"NEW", "", PairSettings::Empty::Kept},
        {"gone", ""},
        {"B=C", "", PairSettings::Empty::Kept},
        {"NEW", "", PairSettings::Empty::Kept}},
       {"a=", "a=2", "B=C=", "NEW="}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SetOneByOne(c.start, c.settings), c.expected) << c.what;
    EXPECT_EQ(SetInOnePass(c.start, c.settings), c.expected) << c.what;
  }
}

// Random lists and settings from a few pieces, so that names collide in letter case, repeat,
// hold "=" or nothing, and share long beginnings; large enough to span many blocks.
TEST(ShownListSetPairValues, MatchesSettingOneByOneUnderRandomSettings) {
  const std::vector<std::string> pieces = {
      "a",
      "A",
      "b",
      "=",
      "0",
      " ",
      "\\",
      "é",
      "É",
      "ß",
      "ss",
      "SS",
#ifndef _WIN32
      "\xFF",
#endif
      "Mail Client 0000",
  };
  std::mt19937 random(1403);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  auto text = [&](std::size_t most) {
    std::string t;
    for (auto k = pick(most + 1); k > 0; --k) t += pieces[pick(pieces.size())];
    return t;
  };
  for (int round = 0; round < 40; ++round) {
    const std::size_t lines = round < 30 ? pick(40) : 3000 + pick(2000);
    StringList start;
    for (std::size_t i = 0; i < lines; ++i) {
      start.push_back(pick(8) == 0 ? text(3) : text(3) + "=" + text(2));
    }
    std::vector<Setting> settings;
    for (std::size_t i = 0, n = lines / 2 + pick(40); i < n; ++i) {
      // Names of lines in the list, now and then in other letter case, or new ones.
      std::string name =
          !start.empty() && pick(2) == 0 ? PairName(start[pick(start.size())]) : text(3);
      if (!name.empty() && pick(3) == 0) name[0] = static_cast<char>(std::toupper(name[0]));
      const bool empty = pick(4) == 0;
      settings.push_back({name, empty ? std::string() : text(2),
                          pick(2) == 0 ? PairSettings::Empty::Kept : PairSettings::Empty::Removes});
    }
    const StringList expected = SetOneByOne(start, settings);
    ASSERT_EQ(SetInOnePass(start, settings), expected) << "round " << round;
  }
}

// A file of a vendor's numbered entries merged into a list that holds some of them: the new
// lines come in runs of every length from none to hundreds between the lines that stay, some
// of those replaced, some a new line of the very bytes of a line that stays (which stays first).
TEST(ShownListSetPairValues, MatchesSettingOneByOneWithLongRunsOfNewLines) {
  std::mt19937 random(2718);
  StringList start;
  std::vector<Setting> settings;
  int entry = 0;
  auto nextName = [&] {
    std::string number = std::to_string(100000 + entry++).substr(1);
    return (entry % 3 == 0 ? "Vendor Suite Entry " : "VENDOR SUITE ENTRY ") + number;
  };
  for (int run = 0; run < 60; ++run) {
    const int length = run % 10 == 0 ? static_cast<int>(random() % 400) : run % 7;
    for (int i = 0; i < length; ++i) settings.push_back({nextName(), "NEW"});
    const std::string name = nextName();
    switch (random() % 4) {
      case 0: start.push_back(name + "=OLD"); break;
      case 1:
        start.push_back(name + "=OLD");
        settings.push_back({name, "REPLACED"});
        break;
      case 2:
        start.push_back(name + "=A=B");
        settings.push_back({name + "=A", "B"});
        break;
      default: start.push_back(name + " PLAIN"); break;
    }
  }
  std::shuffle(settings.begin(), settings.end(), random);
  EXPECT_EQ(SetInOnePass(start, settings), SetOneByOne(start, settings));
}

TEST(ShownListSetPairValues, IsToldAsOneReset) {
  struct Counting final : ShownListObserver {
    int resets = 0;
    int rows = 0;
    void ShownListAboutToReset() override {}
    void ShownListReset() override { ++resets; }
    void ShownListAboutToInsert(int) override { ++rows; }
    void ShownListInserted(int) override {}
    void ShownListAboutToRemove(int) override { ++rows; }
    void ShownListRemoved(int) override {}
  } observer;
  ShownList list;
  list.Assign({"A=1", "B=2"});
  list.SetObserver(&observer);
  list.SetPairValues({{"A", ""}, {"C", "3"}, {"b", "4"}});
  EXPECT_EQ(observer.resets, 1);
  EXPECT_EQ(observer.rows, 0);
  EXPECT_EQ(list.Lines(), (StringList{"b=4", "C=3"}));
  EXPECT_EQ(list.FindPairName("a"), -1);
  EXPECT_EQ(list.FindPairName("B"), 0);
  EXPECT_EQ(list.Add("A=0"), 0);
  list.SetObserver(nullptr);
}

// An allocation that fails anywhere in an add or a removal leaves the list as it was, one that
// fails in a fill leaves it empty, and either way the list goes on working: later adds and
// removals give the rows a sorted copy gives. A list of some blocks, the second grown beyond a
// filled block's room, with adds into one place, so that they split blocks, and removals in
// two, so that they merge blocks, the first into the second.
TEST(ShownListFailedAllocation, LeavesTheListWhole) {
  auto line = [](int i) {
    return "N" + std::to_string(10000 + (i * 7919) % 90000) + "=" + std::to_string(i);
  };
  auto before = [](const std::string& a, const std::string& b) {
    const int c = CompareTextIgnoreCase(a, b);
    return c != 0 ? c < 0 : a < b;
  };
  StringList start;
  for (int i = 0; i < 600; ++i) start.push_back(line(i));
  const struct {
    const char* what;
    std::function<void(ShownList&, int)> change;
    bool keepsTheLines;  // else empty
  } changes[] = {
      {"add", [](ShownList& l, int i) { l.Add("N50000=" + std::to_string(i)); }, true},
      {"remove", [](ShownList& l, int i) { l.Remove(i % 2 == 0 ? 0 : l.Count() / 2); }, true},
      {"assign", [&](ShownList& l, int) { l.Assign(start); }, false},
  };
  StringList sorted = start;
  std::sort(sorted.begin(), sorted.end(), before);
  const std::string secondBlock = sorted[64].substr(0, sorted[64].find('='));
  for (const auto& c : changes) {
    ShownList list;
    list.Assign(start);
    for (int i = 0; i < 40; ++i) list.Add(secondBlock + "X" + std::to_string(i) + "=1");
    int failures = 0;
    // Each change fails at its first allocation, then at its second, and so on, until it is
    // made.
    for (int i = 0; i < (c.keepsTheLines ? 500 : 1) && list.Count() > 0; ++i) {
      for (long allocation = 0;; ++allocation) {
        const StringList held = list.Lines();
        FailingAllocation failing(allocation);
        try {
          c.change(list, i);
        } catch (const std::bad_alloc&) {
        }
        if (!failing.Failed()) break;
        ++failures;
        ASSERT_EQ(list.Lines(), c.keepsTheLines ? held : StringList()) << c.what << " " << i;
        if (!c.keepsTheLines) list.Assign(start);
      }
    }
    EXPECT_GT(failures, 0) << c.what;

    StringList expected = list.Lines();
    ASSERT_TRUE(std::is_sorted(expected.begin(), expected.end(), before)) << c.what;
    std::mt19937 random(7);
    for (int k = 0; k < 2000; ++k) {
      if (random() % 3 != 0 || expected.empty()) {
        const std::string added = line(static_cast<int>(random() % 5000));
        const auto at = std::upper_bound(expected.begin(), expected.end(), added, before);
        ASSERT_EQ(list.Add(added), at - expected.begin()) << c.what << " " << k;
        expected.insert(at, added);
      } else {
        const auto row = static_cast<int>(random() % expected.size());
        list.Remove(row);
        expected.erase(expected.begin() + row);
      }
    }
    EXPECT_EQ(list.Lines(), expected) << c.what;
    EXPECT_EQ(list.Count(), static_cast<int>(expected.size())) << c.what;
  }
}

// A merge that fails for want of memory, at any of its allocations, leaves the list as it was or
// empty, and usable; the lines it took out are freed once, whichever step failed (the
// sanitizers' build tells a line freed twice or not at all).
TEST(ShownListFailedAllocation, MergeLeavesTheListAsItWasOrEmpty) {
  auto line = [](int i, const char* value) { return "N" + std::to_string(1000 + i) + "=" + value; };
  StringList start;
  for (int i = 0; i < 300; ++i) start.push_back(line(i, "old"));
  PairSettings settings;
  for (int i = 0; i < 400; i += 2) {
    const std::string name = "N" + std::to_string(1000 + i);
    // Every other line replaced, every sixth removed, new lines past the list's, one name twice.
    settings.Add(name, i % 6 == 0 ? "" : "new");
  }
  settings.Add("N1002", "again");
  ShownList expected;
  expected.Assign(start);
  expected.SetPairValues(settings);
  int failures = 0;
  for (long allocation = 0;; ++allocation) {
    ShownList list;
    list.Assign(start);
    bool failed = false;
    {
      FailingAllocation failing(allocation);
      try {
        list.SetPairValues(settings);
      } catch (const std::bad_alloc&) {
      }
      failed = failing.Failed();
    }
    if (!failed) {
      EXPECT_EQ(list.Lines(), expected.Lines());
      break;
    }
    ++failures;
    const StringList now = list.Lines();
    ASSERT_TRUE(now == start || now.empty()) << allocation;
    list.Add(line(5000, "added"));
    EXPECT_EQ(list.FindPairName("N6000"), list.Count() - 1) << allocation;
  }
  EXPECT_GT(failures, 100);
}

}  // namespace
}  // namespace ostrel
