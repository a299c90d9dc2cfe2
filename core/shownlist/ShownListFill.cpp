#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/shownlist/ShownListImpl.h"
#include "core/shownlist/ShownListSort.h"
#include "core/text/PrefetchMemory.h"

// Filling the list with Assign: the lines sorted once, then their entries made in shown order.

namespace ostrel {

using namespace shown_list;

void ShownList::Assign(const StringList& lines) {
  impl_->Reset([&] {
    impl_->ClearContent();
    try {
      impl_->Fill(lines);
    } catch (...) {
      impl_->ClearContent();  // not a part of the lines
      throw;
    }
  });
}

void ShownList::Impl::Fill(const StringList& lines) {
  // Sort records, then make the entries in shown order, so that they lie in memory as they are
  // walked. The name hashes are taken in the same pass over the lines as the keys.
  std::vector<FillRecord> sorted;
  sorted.reserve(lines.size());
  std::size_t named = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto hash = NameIndex::HashOf(lines[i]);
    sorted.push_back({KeyWords::Of(lines[i]), static_cast<std::uint32_t>(i), hash.value_or(0)});
    if (hash) ++named;
  }
  // Lines loaded from the registry come in the order they were saved in, which is shown order.
  if (!InShownOrder(sorted, lines)) SortRecords(sorted, lines);

  names.Reserve(named);
  blocks.reserve((sorted.size() + kBlockFill - 1) / kBlockFill);
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (i + 2 * kAhead < sorted.size()) PrefetchMemory(&lines[sorted[i + 2 * kAhead].index]);
    if (i + kAhead < sorted.size()) {
      PrefetchMemory(lines[sorted[i + kAhead].index].data());
      if (sorted[i + kAhead].hash != 0) names.Prefetch(sorted[i + kAhead].hash);
    }
    if (i % kBlockFill == 0) {
      blocks.emplace_back();
      blocks.back().reserve(std::min(kBlockFill, sorted.size() - i));
    }
    EntryPtr entry = MakeEntry(lines[sorted[i].index]);
    if (sorted[i].hash != 0) names.Insert(entry.get(), sorted[i].hash);
    blocks.back().push_back({sorted[i].key, std::move(entry)});
  }
  count = static_cast<int>(sorted.size());
  Reindex();
}

}  // namespace ostrel
