/*
 * Keeps a net count per line text instead of a second list, and rebuilds the copy from those
 * counts on request.
 */
#include "core/editor/EditsSinceCopy.h"

#include "core/shownlist/ShownList.h"

namespace ostrel {

void EditsSinceCopy::Count(std::string_view line, long by) {
  if (!active_) return;
  const auto [at, inserted] = net_.try_emplace(std::string(line), 0);
  at->second += by;
  // Adding a line and removing it again counts 1, then 0; the entry must go, as Unchanged() only
  // asks whether the map is empty.
  if (at->second == 0) net_.erase(at);
}

StringList EditsSinceCopy::Undo(const ShownList& list) const {
  if (net_.empty()) return list.Lines();
  // Used up row by row below, while `net_` stays whole for the lines to put back.
  std::unordered_map<std::string, long> surplus = net_;
  StringList lines;
  lines.reserve(static_cast<std::size_t>(list.Count()));
  for (int row = 0; row < list.Count(); ++row) {
    const std::string_view line = list.Line(row);
    const auto found = surplus.find(std::string(line));
    if (found != surplus.end() && found->second > 0) {
      --found->second;
      continue;
    }
    lines.emplace_back(line);
  }
  bool putBack = false;
  for (const auto& [line, more] : net_) {
    for (long i = more; i < 0; ++i) {
      lines.push_back(line);
      putBack = true;
    }
  }
  if (!putBack) return lines;
  // Lines taken out go back to their sorted places: let a list of the same order sort them.
  ShownList sorted;
  sorted.Assign(lines);
  return sorted.Lines();
}

}  // namespace ostrel
