#include "core/shownlist/ShownOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "core/shownlist/ShownList.h"
#include "core/text/TextCompare.h"

namespace ostrel {
namespace {

bool ShownBefore(const std::string& a, const std::string& b) {
  const int c = CompareTextIgnoreCase(a, b);
  return c != 0 ? c < 0 : a < b;
}

// Lines in shown order that tie far into their keys: names sharing beginnings of every length up
// to beyond the longest key prefix compared, then told apart by a letter, its case, an accent, a
// digit or the value; and twins.
StringList TiedLinesInOrder() {
  const std::string common =
      "FABRIKAM \"CAD\" SUITE \\\\FILESRV01\\APPS$\\FABRIKAM\\CAD\\BIN\\PROGRAM FILES (X86)\\"
      "WINGTIP\\TOOLS\\VERSION 2019 \"CONTOSO OFFICE 2019\" NORTHWIND ERP CLIENT ADVENTURE WORKS "
      "VIEWER TAILSPIN \"FLIGHT\" PLANNER";
  StringList lines;
  for (const int length : {0, 1, 5, 14, 15, 16, 29, 31, 45, 60, 90, 120, 150, 180}) {
    const std::string name = common.substr(0, static_cast<std::size_t>(length));
    for (const char* tail : {"", "a", "A", "b", "é", "e", "f", "1", "10", "2", " "}) {
      lines.push_back(name + tail + "=1");
      lines.push_back(name + tail + "=2");
    }
    lines.push_back(name);  // without "="
  }
  lines.push_back(lines[40]);
  std::sort(lines.begin(), lines.end(), ShownBefore);
  return lines;
}

// The store gives back lines in the order they were saved in, mostly shown order: lines that
// are so are taken as they are, and any other order is sorted, also where two neighbours are
// out of order only far into their keys.
TEST(ShownOrder, SortsEveryOrderButShownOrderAndKeepsThat) {
  const StringList all = TiedLinesInOrder();
  // Each case: the lines in shown order, and the order they are given in.
  std::vector<std::pair<StringList, StringList>> cases{{all, all}, {all, {all.rbegin(), all.rend()}}};
  for (std::size_t i = 0; i + 1 < all.size(); ++i) {
    if (all[i] == all[i + 1]) continue;
    StringList swapped = all;
    std::swap(swapped[i], swapped[i + 1]);
    cases.emplace_back(all, std::move(swapped));
    // The two alone, where no third line shows the order wrong.
    cases.push_back({{all[i], all[i + 1]}, {all[i + 1], all[i]}});
  }
  for (const auto& [shown, given] : cases) {
    StringList ordered = given;
    PutInShownOrder(ordered);
    ASSERT_EQ(ordered, shown) << "first line given: " << given.front();
    ShownList filled;
    filled.Assign(given);
    ASSERT_EQ(filled.Lines(), shown) << "first line given: " << given.front();
  }
}

}  // namespace
}  // namespace ostrel
