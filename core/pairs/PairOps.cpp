#include "core/pairs/PairOps.h"

#include "core/text/TextCompare.h"

namespace ostrel {

// The name that found a line may differ from the line's own name in length (letter case can
// fold to more or fewer bytes), so the value is cut at the line's "=", not at the searched
// name's length.
std::string PairValueOfLine(std::string_view line) {
  const auto eq = line.find('=');
  return eq == std::string_view::npos ? std::string() : std::string(line.substr(eq + 1));
}

std::string MakePairLine(std::string_view name, std::string_view value) {
  std::string line;
  line.reserve(name.size() + 1 + value.size());
  line.append(name).append("=").append(value);
  return line;
}

std::string PairName(std::string_view line) {
  const auto eq = line.find('=');
  return eq == std::string_view::npos ? std::string() : std::string(line.substr(0, eq));
}

int IndexOfPairName(const StringList& list, std::string_view name) {
  const std::string folded = FoldCase(name);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string_view line = list[i];
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view lineName = line.substr(0, eq);
    if (lineName == name || FoldCase(lineName) == folded) return static_cast<int>(i);
  }
  return -1;
}

std::string PairValue(const StringList& list, std::string_view name) {
  const int i = IndexOfPairName(list, name);
  return i < 0 ? std::string() : PairValueOfLine(list[static_cast<std::size_t>(i)]);
}

void SetPairValue(StringList& list, std::string_view name, std::string_view value) {
  const int i = IndexOfPairName(list, name);
  if (value.empty()) {
    if (i >= 0) list.erase(list.begin() + i);
    return;
  }
  if (i >= 0) {
    list[static_cast<std::size_t>(i)] = MakePairLine(name, value);
  } else {
    list.push_back(MakePairLine(name, value));
  }
}

}  // namespace ostrel
