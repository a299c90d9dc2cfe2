#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/shownlist/ShownList.h"
#include "core/shownlist/ShownListImpl.h"
#include "core/text/PrefetchMemory.h"
#include "core/text/TextBeginsWith.h"
#include "core/text/TextCompare.h"

// Type-ahead's search. A collation key begins with the weights of the base letters (the first
// level, up to the byte 1 that ends it), and a line that begins with a text, letter case
// ignored, begins with the text's base letters: its key begins with the first level of the
// text's key. Lines are ordered by their keys, so every line that may begin with the text lies in
// one run of the list, found as an insertion finds its place (the key words of the blocks' last
// lines, then one block's slots, the key of a line only where key words tie). Accents put other
// lines inside that run ("EA1000" ... "EA1099" between "é" and "ÉZ=1"); the run is looked
// through from the line asked for, round to its start, so that none of the lines that begin with
// the text is missed however many lie between.

namespace ostrel {

namespace {

using shown_list::KeyWords;
using shown_list::kKeyBytes;
using shown_list::Slot;

// The start of a key, `base`, set against the key words of lines.
class KeyStart {
 public:
  explicit KeyStart(std::string base) : base_(std::move(base)) {
    const std::size_t n = std::min(base_.size(), kKeyBytes);
    for (std::size_t i = 0; i < 16; ++i) {
      const std::uint64_t byte = i < n ? static_cast<unsigned char>(base_[i]) : 0;
      const std::uint64_t mask = i < n ? 0xFF : 0;
      std::uint64_t& word = i < 8 ? words_.high : words_.low;
      std::uint64_t& wordMask = i < 8 ? mask_.high : mask_.low;
      word = (word << 8) | byte;
      wordMask = (wordMask << 8) | mask;
    }
    held_ = n;
  }

  // Negative, zero or positive as the first base.size() bytes of the key of `line`, of key words
  // `key`, come before the base, equal it or come after it. Reads the line only where the key
  // words tie.
  int Compare(const KeyWords& key, const Slot& line) const {
    const std::uint64_t high = key.high & mask_.high;
    if (high != words_.high) return high < words_.high ? -1 : 1;
    const std::uint64_t low = key.low & mask_.low;
    if (low != words_.low) return low < words_.low ? -1 : 1;
    if ((key.low & 0xFF) < held_) return -1;  // the whole key is a shorter start of the base
    if (base_.size() <= kKeyBytes) return 0;
    if (!key.MayBeCut()) return -1;
    thread_local std::string start;
    CollationKeyPrefixInto(line.Line(), base_.size(), start);
    return start.compare(base_);
  }

 private:
  std::string base_;
  KeyWords words_;
  KeyWords mask_;
  std::size_t held_ = 0;
};

}  // namespace

int ShownList::FindPrefix(std::string_view prefix, int from) const {
  const Impl& list = *impl_;
  if (list.count == 0) return -1;
  const bool fromInList = from >= 0 && from < list.count;
  if (prefix.empty()) return fromInList ? from : 0;
  if (fromInList && BeginsWithIgnoreCase(Line(from), prefix)) return from;

  std::string key = CollationKey(prefix);
  key.resize(std::min(key.size(), key.find('\x01')));
  const KeyStart base(std::move(key));

  // The first row whose key does not begin before `base`.
  std::size_t low = 0;
  std::size_t high = list.blocks.size();
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if (base.Compare(list.lastKeys[mid], list.blocks[mid].back()) < 0) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  if (low == list.blocks.size()) return -1;  // past the last line
  const Impl::Block& block = list.blocks[low];
  const char* const memory = reinterpret_cast<const char*>(block.data());
  const std::size_t bytes = block.size() * sizeof(Slot);
  for (std::size_t at = 0; at < bytes; at += 64) PrefetchMemory(memory + at);
  const auto offset = static_cast<std::size_t>(
      std::partition_point(block.begin(), block.end(),
                           [&](const Slot& slot) { return base.Compare(slot.key, slot) < 0; }) -
      block.begin());
  const Impl::Place firstPlace{low, offset};
  const int first = list.RowOf(firstPlace);

  // The first row of [begin, stop), from `place`, the place of `begin`, whose line begins with
  // `prefix`, or -1; the run of lines whose keys begin with `base` ends the search as well.
  auto scan = [&](int begin, int stop, Impl::Place place) {
    if (begin >= stop) return -1;
    for (int row = begin; row < stop; ++row, ++place.offset) {
      if (place.offset == list.blocks[place.block].size()) {
        ++place.block;
        place.offset = 0;
      }
      const Slot& slot = list.blocks[place.block][place.offset];
      if (BeginsWithIgnoreCase(slot.Line(), prefix)) return row;
      if (base.Compare(slot.key, slot) > 0) break;
    }
    return -1;
  };
  // From a line inside the run, the search goes on from it and comes round to the run's start.
  if (fromInList && from > first) {
    const Impl::Place at = list.Locate(from);
    const Slot& slot = list.blocks[at.block][at.offset];
    if (base.Compare(slot.key, slot) == 0) {
      const int found = scan(from, list.count, at);
      return found >= 0 ? found : scan(first, from, firstPlace);
    }
  }
  return scan(first, list.count, firstPlace);
}

}  // namespace ostrel
