/*
 * Lines already in shown order stay untouched; others are sorted as compact records, then moved
 * into a new list.
 */
#include "core/shownlist/ShownOrder.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "core/shownlist/ShownListSort.h"

namespace ostrel {

using namespace shown_list;

void PutInShownOrder(StringList& lines) {
  if (InShownOrder(lines)) return;
  std::vector<FillRecord> records;
  records.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    records.push_back({KeyWords::Of(lines[i]), static_cast<std::uint32_t>(i), 0});
  }
  SortRecords(records, lines);
  StringList sorted;
  sorted.reserve(lines.size());
  // The strings move only after sorting, which still reads them through `lines` where key words
  // tie.
  for (const FillRecord& record : records) sorted.push_back(std::move(lines[record.index]));
  lines = std::move(sorted);
}

}  // namespace ostrel
