#include "core/PairOps.h"

#include "core/ShownList.h"
#include "core/TextCompare.h"

namespace ostrel {

namespace {

// The line's value: what follows its first "=". The name that found the line may differ from
// the line's own name in length (letter case can fold to more or fewer bytes), so the value is
// cut at the line's "=", not at the searched name's length.
std::string ValueOfLine(std::string_view line) {
  const auto eq = line.find('=');
  return eq == std::string_view::npos ? std::string() : std::string(line.substr(eq + 1));
}

std::string MakeLine(std::string_view name, std::string_view value) {
  std::string line;
  line.reserve(name.size() + 1 + value.size());
  line.append(name).append("=").append(value);
  return line;
}

}  // namespace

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

int IndexOfPairName(const ShownList& list, std::string_view name) {
  return list.FindPairName(name);
}

std::string PairValue(const StringList& list, std::string_view name) {
  const int i = IndexOfPairName(list, name);
  return i < 0 ? std::string() : ValueOfLine(list[static_cast<std::size_t>(i)]);
}

std::string PairValue(const ShownList& list, std::string_view name) {
  const int i = IndexOfPairName(list, name);
  return i < 0 ? std::string() : ValueOfLine(list.Line(i));
}

void SetPairValue(StringList& list, std::string_view name, std::string_view value) {
  const int i = IndexOfPairName(list, name);
  if (value.empty()) {
    if (i >= 0) list.erase(list.begin() + i);
    return;
  }
  if (i >= 0) {
    list[static_cast<std::size_t>(i)] = MakeLine(name, value);
  } else {
    list.push_back(MakeLine(name, value));
  }
}

void SetPairValue(ShownList& list, std::string_view name, std::string_view value) {
  const int i = IndexOfPairName(list, name);
  if (value.empty()) {
    if (i >= 0) list.Remove(i);
    return;
  }
  if (i >= 0) {
    list.Replace(i, MakeLine(name, value));
  } else {
    list.Add(MakeLine(name, value));
  }
}

}  // namespace ostrel
