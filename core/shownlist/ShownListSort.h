#pragma once

// Sorting many lines into shown order at once, for filling the list and for the lines a merge
// brings in: compact records sorted by key words, ties by the following chunks of their keys.
// Internal to core/shownlist/.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/shownlist/ShownListSlots.h"
#include "core/text/PrefetchMemory.h"
#include "core/text/TextCompare.h"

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

// Prefixes of the keys of two neighbours compared, kept so that a line's serves its
// comparison with the next line too. A length of zero: none made yet.
struct TieKeys {
  std::string a;
  std::string b;
  std::size_t aLength = 0;
  std::size_t bLength = 0;

  // The second line becomes the first of the next comparison.
  void Next() {
    std::swap(a, b);
    aLength = bLength;
    bLength = 0;
  }
};

// Negative, zero or positive as `a` comes before, with or after `b` in the order SortRecords
// gives: by prefixes of their keys, down to kChunksCompared chunks, then by the full
// comparison. Comparing the prefixes as byte strings, a shorter one first, orders as comparing
// their chunks' words one by one does.
inline int OrderByKeys(std::string_view a, std::string_view b, TieKeys& keys) {
  constexpr std::size_t kLongest = kKeyBytes * kChunksCompared;
  const auto prefix = [](std::string_view line, std::size_t length, std::string& key,
                         std::size_t& madeLength) {
    // A whole key, shorter than asked for, serves every length.
    if (madeLength < length && (madeLength == 0 || key.size() == madeLength)) {
      CollationKeyPrefixInto(line, length, key);
      madeLength = length;
    }
    return std::string_view(key).substr(0, length);
  };
  for (std::size_t length = 4 * kKeyBytes;; length = std::min(2 * length, kLongest)) {
    const std::string_view keyA = prefix(a, length, keys.a, keys.aLength);
    const std::string_view keyB = prefix(b, length, keys.b, keys.bLength);
    if (const int c = keyA.compare(keyB); c != 0) return c < 0 ? -1 : 1;
    if (keyA.size() < length) break;  // whole keys, equal
    if (length == kLongest) {
      if (const int c = CompareTextIgnoreCase(a, b); c != 0) return c;
      break;
    }
  }
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Whether `lines` are in shown order already, so that sorting them would leave every line where
// it is (as the store gives back the lines it saved).
template <typename Lines>
bool InShownOrder(const Lines& lines) {
  thread_local TieKeys keys;  // their room serves every line
  keys.aLength = keys.bLength = 0;
  for (std::size_t i = 1; i < lines.size(); ++i, keys.Next()) {
    if (OrderByKeys(lines[i - 1], lines[i], keys) > 0) return false;
  }
  return true;
}

// The same for the records of `lines`, in the order of `lines`, their key words compared first.
template <typename Lines>
bool InShownOrder(const std::vector<FillRecord>& records, const Lines& lines) {
  thread_local TieKeys keys;  // their room serves every line
  keys.aLength = keys.bLength = 0;
  for (std::size_t i = 1; i < records.size(); ++i, keys.Next()) {
    const KeyWords& before = records[i - 1].key;
    const KeyWords& key = records[i].key;
    if (before < key) continue;
    if (key < before) return false;
    const std::string_view a = lines[records[i - 1].index];
    const std::string_view b = lines[records[i].index];
    if (key.MayBeCut() ? OrderByKeys(a, b, keys) > 0 : a > b) return false;
  }
  return true;
}

}  // namespace ostrel::shown_list
