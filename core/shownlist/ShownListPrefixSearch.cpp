#include <algorithm>
#include <cstddef>
#include <string_view>

#include "core/shownlist/ShownList.h"
#include "core/shownlist/ShownListImpl.h"
#include "core/text/PrefetchMemory.h"
#include "core/text/TextBeginsWith.h"
#include "core/text/TextCompare.h"

// Type-ahead's search. The lines that begin with a text, letter case ignored, are ordered after
// the text itself and, as a rule, next to each other: the search finds the first line not
// ordered before the text, as an insertion finds its place (the key words of the blocks' last
// lines, then one block's slots, the lines themselves only where key words tie), and looks from
// there. Accents and the locale's special rules may put other lines between them ("résumé"
// between "resume" and "resumes"), so a few lines further are looked at too; a line of plain
// letters and digits that does not begin with a text of plain letters and digits ends the search
// at once, since no later line can begin with it.

namespace ostrel {

namespace {

// Lines looked at from the first one not ordered before the text.
constexpr std::size_t kLookAhead = 64;

bool IsAsciiAlphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool AllAsciiAlphanumeric(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsAsciiAlphanumeric);
}

}  // namespace

int ShownList::FindPrefix(std::string_view prefix, int from) const {
  const Impl& list = *impl_;
  if (list.count == 0) return -1;
  const bool fromInList = from >= 0 && from < list.count;
  if (prefix.empty()) return fromInList ? from : 0;
  if (fromInList && BeginsWithIgnoreCase(Line(from), prefix)) return from;

  // Whether a line of key words `key` is ordered before `prefix`, letter case ignored; a line
  // that differs from it in letter case only is not.
  const Impl::KeyWords prefixKey = Impl::KeyWords::Of(prefix);
  auto before = [&](const Impl::KeyWords& key, const Impl::Slot& slot) {
    if (key != prefixKey) return key < prefixKey;
    return prefixKey.MayBeCut() && CompareTextIgnoreCase(slot.Line(), prefix) < 0;
  };

  // The first block whose last line is not ordered before `prefix`, then the first such slot.
  std::size_t low = 0;
  std::size_t high = list.blocks.size();
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if (before(list.lastKeys[mid], list.blocks[mid].back())) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  if (low == list.blocks.size()) return -1;  // past the last line
  const Impl::Block* block = &list.blocks[low];
  const char* const memory = reinterpret_cast<const char*>(block->data());
  const std::size_t bytes = block->size() * sizeof(Impl::Slot);
  for (std::size_t offset = 0; offset < bytes; offset += 64) PrefetchMemory(memory + offset);
  std::size_t offset = static_cast<std::size_t>(
      std::partition_point(block->begin(), block->end(),
                           [&](const Impl::Slot& s) { return before(s.key, s); }) -
      block->begin());

  const bool plainPrefix = AllAsciiAlphanumeric(prefix);
  Impl::Place place{low, offset};
  for (std::size_t looked = 0; looked < kLookAhead; ++looked) {
    if (place.offset == block->size()) {
      if (++place.block == list.blocks.size()) break;
      place.offset = 0;
      block = &list.blocks[place.block];
    }
    const std::string_view line = (*block)[place.offset].Line();
    if (BeginsWithIgnoreCase(line, prefix)) return list.RowOf(place);
    if (plainPrefix && AllAsciiAlphanumeric(line.substr(0, prefix.size()))) break;
    ++place.offset;
  }
  return -1;
}

}  // namespace ostrel
