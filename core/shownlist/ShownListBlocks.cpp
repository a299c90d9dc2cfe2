#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>

#include "core/shownlist/ShownListImpl.h"
#include "core/text/PrefetchMemory.h"

// How the shown list is kept, for a million lines and more:
//
// - Every line lives in its own Entry, which stays at one address while the line is in the list.
// - The order is a list of blocks of slots, each block sorted and every slot of a block ordered
//   before every slot of the next. A slot is an entry's pointer beside the first bytes of its
//   line's collation key, computed once, when the line comes in, so that searching a block
//   reads the block alone. BlockRows counts the rows of the blocks, so a row is found in
//   logarithmic time; an insertion or a removal moves at most one block's slots and updates the
//   count in logarithmic time. The key words of each block's last slot lie side by side, so that
//   finding a line's block reads one array.
// - Two lines are ordered by their key prefixes; only when those tie and are cut short does the
//   full comparison (CompareTextIgnoreCase) run. Lines that compare equal are ordered by bytes.
// - Lines with an "=" are in a hash table keyed by the hash of their folded name; a name is found
//   by hashing its folded form, checking the entries of that hash, and looking up the row of the
//   first of them in shown order by its place in the order.
//
// The observer hears of Add and Remove as one insertion or removal, of Replace as a removal
// followed by an insertion, and of Assign and Clear as a reset.

namespace ostrel {

using namespace shown_list;

void ShownList::Impl::Renumber() {
  blockSizes.resize(blocks.size());
  for (std::size_t b = 0; b < blocks.size(); ++b) blockSizes[b] = blocks[b].size();
  rows.Reset(blockSizes);
}

void ShownList::Impl::ReserveBlocks(std::size_t wanted) {
  if (blocks.capacity() < wanted) blocks.reserve(std::max(wanted, 2 * blocks.capacity()));
  if (lastKeys.capacity() < wanted) lastKeys.reserve(blocks.capacity());
  if (blockSizes.capacity() < wanted) blockSizes.reserve(blocks.capacity());
  rows.Reserve(blocks.capacity());
}

void ShownList::Impl::Reindex() {
  lastKeys.resize(blocks.size());
  for (std::size_t b = 0; b < blocks.size(); ++b) lastKeys[b] = blocks[b].back().key;
  Renumber();
}

void ShownList::Impl::KeepSplitKeys(std::size_t block) {
  lastKeys.insert(lastKeys.begin() + static_cast<std::ptrdiff_t>(block) + 1,
                  blocks[block + 1].back().key);
  lastKeys[block] = blocks[block].back().key;
}

std::size_t ShownList::Impl::BlockFor(const KeyWords& key, std::string_view line,
                                      bool orEqual) const {
  std::size_t low = 0;
  std::size_t high = blocks.size() - 1;
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    const KeyWords& last = lastKeys[mid];
    bool before;
    if (last != key) {
      before = last < key;
    } else {
      const int c = Order(blocks[mid].back(), key, line);
      before = orEqual ? c <= 0 : c < 0;
    }
    if (before) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low;
}

ShownList::Impl::Place ShownList::Impl::PlaceFor(const KeyWords& key, std::string_view line,
                                                 bool orEqual) const {
  if (blocks.empty()) return {0, 0};
  const std::size_t b = BlockFor(key, line, orEqual);
  const Block& block = blocks[b];
  // The search's steps read the block at random: ask for all of it at once, so that the
  // waits for memory overlap.
  const char* const memory = reinterpret_cast<const char*>(block.data());
  const std::size_t bytes = block.size() * sizeof(Slot);
  for (std::size_t offset = 0; offset < bytes; offset += 64) PrefetchMemory(memory + offset);
  const auto at = std::partition_point(block.begin(), block.end(), [&](const Slot& s) {
    const int c = Order(s, key, line);
    return orEqual ? c <= 0 : c < 0;
  });
  return {b, static_cast<std::size_t>(at - block.begin())};
}

int ShownList::Impl::Insert(Slot slot) {
  // The name's slot in the index is fetched while the place is searched for.
  const auto hash = NameIndex::HashOf(slot.Line());
  if (hash) names.Prefetch(*hash);
  // After every line ordered before it or equal to it.
  const Place place = PlaceFor(slot.key, slot.Line(), true);
  const int row = blocks.empty() ? 0 : RowOf(place);
  // Whatever can fail comes before the first change, so that a failure leaves the list as it
  // was: room in the name index and in the block, and for a new block (the first one, or the
  // upper half of a block that gets too big) its own room and that of the blocks' arrays.
  if (hash) names.Reserve(1);
  const bool firstBlock = blocks.empty();
  Block fresh;
  if (firstBlock || blocks[place.block].size() == kBlockMax) {
    fresh.reserve(firstBlock ? kBlockFill : kBlockMax + 1 - kBlockMax / 2);
    ReserveBlocks(blocks.size() + 1);
  }
  if (!firstBlock) blocks[place.block].reserve(blocks[place.block].size() + 1);

  if (observer != nullptr) observer->ShownListAboutToInsert(row);
  if (firstBlock) blocks.push_back(std::move(fresh));
  Block& block = blocks[place.block];
  Entry* const entry = slot.entry.get();
  block.insert(block.begin() + static_cast<std::ptrdiff_t>(place.offset), std::move(slot));
  if (hash) names.Insert(entry, *hash);
  ++count;
  if (block.size() > kBlockMax) {
    fresh.assign(std::make_move_iterator(block.begin() + kBlockMax / 2),
                 std::make_move_iterator(block.end()));
    block.resize(kBlockMax / 2);
    blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(place.block) + 1, std::move(fresh));
    KeepSplitKeys(place.block);
    Renumber();
  } else if (firstBlock) {
    Reindex();
  } else {
    rows.Grow(place.block, 1);
    if (place.offset + 1 == block.size()) lastKeys[place.block] = block.back().key;
  }
  if (observer != nullptr) observer->ShownListInserted(row);
  return row;
}

void ShownList::Impl::Take(int row) {
  CheckRow(row);
  const Place place = Locate(row);
  // As for an insertion, whatever can fail comes first: the name's hash (folding may
  // allocate), and room in the block that takes lines when a block that gets too small is
  // merged into its smaller neighbour, or shares their lines with it when they would make a
  // block too big.
  const auto hash = NameIndex::HashOf(blocks[place.block][place.offset].Line());
  const bool merges = blocks[place.block].size() - 1 < kBlockMin &&
                      blocks[place.block].size() > 1 && blocks.size() > 1;
  std::size_t low = place.block;
  if (merges) {
    if (low + 1 == blocks.size() || (low > 0 && blocks[low - 1].size() < blocks[low + 1].size())) {
      --low;
    }
    const std::size_t total = blocks[low].size() + blocks[low + 1].size() - 1;
    const std::size_t firstAfter = blocks[low].size() - (low == place.block ? 1 : 0);
    if (total <= kBlockMax) {
      blocks[low].reserve(total);
    } else if (firstAfter > total / 2) {
      blocks[low + 1].reserve(total - total / 2);
    } else {
      blocks[low].reserve(total / 2);
    }
  }

  if (observer != nullptr) observer->ShownListAboutToRemove(row);
  Block& block = blocks[place.block];
  const EntryPtr entry = std::move(block[place.offset].entry);
  block.erase(block.begin() + static_cast<std::ptrdiff_t>(place.offset));
  if (hash) names.Erase(entry.get(), *hash);
  --count;
  if (block.empty()) {
    blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(place.block));
    lastKeys.erase(lastKeys.begin() + static_cast<std::ptrdiff_t>(place.block));
    Renumber();
  } else if (merges) {
    Block& first = blocks[low];
    Block& second = blocks[low + 1];
    const std::size_t half = (first.size() + second.size()) / 2;
    if (first.size() + second.size() <= kBlockMax) {
      first.insert(first.end(), std::make_move_iterator(second.begin()),
                   std::make_move_iterator(second.end()));
      blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(low) + 1);
      lastKeys.erase(lastKeys.begin() + static_cast<std::ptrdiff_t>(low) + 1);
    } else {
      if (first.size() > half) {
        second.insert(second.begin(), std::make_move_iterator(first.begin() + half),
                      std::make_move_iterator(first.end()));
        first.resize(half);
      } else {
        Slot* const moved = second.begin() + (half - first.size());
        first.insert(first.end(), std::make_move_iterator(second.begin()),
                     std::make_move_iterator(moved));
        second.erase(second.begin(), moved);
      }
      lastKeys[low + 1] = second.back().key;
    }
    lastKeys[low] = blocks[low].back().key;
    Renumber();
  } else {
    rows.Grow(place.block, -1);
    if (place.offset == block.size()) lastKeys[place.block] = block.back().key;
  }
  if (observer != nullptr) observer->ShownListRemoved(row);
}

}  // namespace ostrel
