#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/shownlist/ShownList.h"
#include "core/shownlist/ShownListImpl.h"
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

using shown_list::kKeyBytes;
using shown_list::KeyWords;
using shown_list::Slot;

// The bytes of the key that `key` holds: its first kKeyBytes bytes at most.
std::string HeldKeyBytes(const KeyWords& key) {
  std::string bytes;
  const std::size_t length = key.low & 0xFF;
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint64_t word = i < 8 ? key.high : key.low;
    const int shift = static_cast<int>(8 * (7 - i % 8));
    bytes.push_back(static_cast<char>((word >> shift) & 0xFF));
  }
  return bytes;
}

// Negative, zero or positive as the first `base.size()` bytes of the key of the line in `slot`
// come before `base`, equal it or come after it. Reads the line only where its key words tie.
int CompareKeyStart(const Slot& slot, const std::string& base) {
  const std::string held = HeldKeyBytes(slot.key);
  const std::size_t n = std::min(base.size(), kKeyBytes);
  const int c = std::string_view(held).substr(0, n).compare(std::string_view(base).substr(0, n));
  if (c != 0) return c;
  if (base.size() <= kKeyBytes) return 0;
  if (!slot.key.MayBeCut()) return -1;  // the whole key is shorter than `base`
  thread_local std::string start;
  CollationKeyPrefixInto(slot.Line(), base.size(), start);
  return start.compare(base);
}

}  // namespace

int ShownList::FindPrefix(std::string_view prefix, int from) const {
  const Impl& list = *impl_;
  if (list.count == 0) return -1;
  const bool fromInList = from >= 0 && from < list.count;
  if (prefix.empty()) return fromInList ? from : 0;
  if (fromInList && BeginsWithIgnoreCase(Line(from), prefix)) return from;

  std::string base = CollationKey(prefix);
  base.resize(std::min(base.size(), base.find('\x01')));

  // The first place whose key does not begin before `base`, or (`past`) not with it either.
  auto placeOf = [&](bool past) {
    auto before = [&](const Slot& slot) {
      const int c = CompareKeyStart(slot, base);
      return past ? c <= 0 : c < 0;
    };
    const auto block = static_cast<std::size_t>(
        std::partition_point(list.blocks.begin(), list.blocks.end(),
                             [&](const Impl::Block& b) { return before(b.back()); }) -
        list.blocks.begin());
    if (block == list.blocks.size()) return list.count;
    const Impl::Block& slots = list.blocks[block];
    const auto offset = static_cast<std::size_t>(
        std::partition_point(slots.begin(), slots.end(), before) - slots.begin());
    return list.RowOf({block, offset});
  };
  const int first = placeOf(false);
  const int end = first == list.count ? first : placeOf(true);

  // The first row of [begin, stop) whose line begins with `prefix`, or -1.
  auto scan = [&](int begin, int stop) {
    if (begin >= stop) return -1;
    Impl::Place place = list.Locate(begin);
    for (int row = begin; row < stop; ++row, ++place.offset) {
      if (place.offset == list.blocks[place.block].size()) {
        ++place.block;
        place.offset = 0;
      }
      if (BeginsWithIgnoreCase(list.blocks[place.block][place.offset].Line(), prefix)) return row;
    }
    return -1;
  };
  const int start = fromInList ? std::clamp(from, first, end) : first;
  const int found = scan(start, end);
  return found >= 0 ? found : scan(first, start);
}

}  // namespace ostrel
