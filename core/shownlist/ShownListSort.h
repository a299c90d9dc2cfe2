#pragma once

// Sorting many lines into shown order at once, for filling the list and for the lines a merge
// brings in: compact records sorted by key words, ties by the following chunks of their keys.
// Internal to core/shownlist/.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/shownlist/ShownListSlots.h"
#include "core/text/PrefetchMemory.h"

namespace ostrel::shown_list {

// What filling sorts: compact records of a line's key words, its place in the input and its
// name hash, so that sorting reads no line unless keys tie.
struct FillRecord {
  KeyWords key;
  std::uint32_t index;
  std::uint32_t hash;  // of the folded name; zero without a name
};

// Lines whose first key bytes tie are sorted by the following chunks of their keys, down to
// this many chunks; beyond, by the full comparison.
constexpr std::size_t kChunksCompared = 8;

template <typename Lines>
void SortRuns(FillRecord* first, FillRecord* last, const Lines& lines, std::size_t chunk);

// Sorts [first, last), whose key words (of chunk `chunk` - 1) are equal and cut short, by the
// rest of their keys. Their words are restored afterwards.
template <typename Lines>
void SortTies(FillRecord* first, FillRecord* last, const Lines& lines, std::size_t chunk) {
  const KeyWords shared = first->key;
  if (chunk == kChunksCompared) {
    std::sort(first, last, [&](const FillRecord& a, const FillRecord& b) {
      return Order(shared, lines[a.index], shared, lines[b.index]) < 0;
    });
  } else {
    bool allEqual = true;
    constexpr std::ptrdiff_t kAhead = 8;
    for (FillRecord* r = first; r != last; ++r) {
      if (last - r > 2 * kAhead) PrefetchMemory(&lines[r[2 * kAhead].index]);
      if (last - r > kAhead) PrefetchMemory(lines[r[kAhead].index].data());
      r->key = KeyWords::Of(lines[r->index], chunk);
      allEqual = allEqual && r->key == first->key;
    }
    // Lines that share this chunk too need no sorting by it.
    if (!allEqual) {
      std::sort(first, last,
                [](const FillRecord& a, const FillRecord& b) { return a.key < b.key; });
    }
    SortRuns(first, last, lines, chunk);
  }
  for (FillRecord* r = first; r != last; ++r) r->key = shared;
}

// Orders each run of equal key words within [first, last), which is sorted by key words.
template <typename Lines>
void SortRuns(FillRecord* first, FillRecord* last, const Lines& lines, std::size_t chunk) {
  while (first != last) {
    FillRecord* end = first + 1;
    while (end != last && end->key == first->key) ++end;
    if (end - first > 1) {
      if (first->key.MayBeCut()) {
        SortTies(first, end, lines, chunk + 1);
      } else {
        // Whole keys that are equal: by bytes.
        std::sort(first, end, [&](const FillRecord& a, const FillRecord& b) {
          return lines[a.index] < lines[b.index];
        });
      }
    }
    first = end;
  }
}

// Puts the records of `lines` (strings or string views) in shown order.
template <typename Lines>
void SortRecords(std::vector<FillRecord>& records, const Lines& lines) {
  std::sort(records.begin(), records.end(),
            [](const FillRecord& a, const FillRecord& b) { return a.key < b.key; });
  SortRuns(records.data(), records.data() + records.size(), lines, 0);
}

}  // namespace ostrel::shown_list
