#pragma once

// What a ShownList keeps: its blocks of slots, the key words of each block's last line, the rows
// of the blocks, the name index and the observer; and the operations on the blocks that every
// change goes through. The overview of how the list is kept is in ShownListBlocks.cpp. Internal
// to core/shownlist/.

#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/pairs/PairSettings.h"
#include "core/pairs/StringList.h"
#include "core/shownlist/BlockRows.h"
#include "core/shownlist/ShownList.h"
#include "core/shownlist/ShownListBlock.h"
#include "core/shownlist/ShownListNameIndex.h"
#include "core/shownlist/ShownListSlots.h"

namespace ostrel {

struct ShownList::Impl {
  using Block = shown_list::Block;
  using KeyWords = shown_list::KeyWords;
  using NameIndex = shown_list::NameIndex;
  using Slot = shown_list::Slot;

  std::vector<Block> blocks;
  // The key words of each block's last entry, side by side, so that finding a line's block
  // reads one array instead of a block's allocation per step.
  std::vector<KeyWords> lastKeys;
  BlockRows rows;                       // the row of each block's first entry
  std::vector<std::size_t> blockSizes;  // what Renumber counts the rows from
  int count = 0;
  NameIndex names;
  ShownListObserver* observer = nullptr;

  using Place = BlockRows::Place;

  void CheckRow(int row) const {
    if (row < 0 || row >= count) throw std::out_of_range("ShownList: no line at this row");
  }

  Place Locate(int row) const { return rows.Locate(row); }

  int RowOf(Place place) const { return rows.Start(place.block) + static_cast<int>(place.offset); }

  // After blocks were added or taken away, and their last keys kept up. Needs no memory beyond
  // what ReserveBlocks made room for.
  void Renumber();

  // Room for `wanted` blocks in the arrays that follow the blocks, growing as a vector grows.
  void ReserveBlocks(std::size_t wanted);

  // After the blocks were made anew.
  void Reindex();

  // Block `block` was split, its upper part now the block after it.
  void KeepSplitKeys(std::size_t block);

  // The first block whose last entry is not ordered before the line `line` of key words `key`
  // (or, with `orEqual`, not before or equal to it); the last block when there is none.
  std::size_t BlockFor(const KeyWords& key, std::string_view line, bool orEqual) const;

  // The first place in the list whose line is not ordered before the line `line` of key words
  // `key` (or, with `orEqual`, not before or equal to it).
  Place PlaceFor(const KeyWords& key, std::string_view line, bool orEqual) const;

  int Insert(Slot slot);

  // Takes the line at `row` out of the list.
  void Take(int row);

  void ClearContent() {
    blocks.clear();
    lastKeys.clear();
    rows.Clear();
    count = 0;
    names.Clear();
  }

  // The content of Assign, into an empty list.
  void Fill(const StringList& lines);

  void SetPairValues(const PairSettings& settings);

  template <typename Change>
  void Reset(Change&& change) {
    if (observer != nullptr) observer->ShownListAboutToReset();
    try {
      change();
    } catch (...) {
      // Whatever the change left (at worst an empty list) is what the observer shows.
      if (observer != nullptr) observer->ShownListReset();
      throw;
    }
    if (observer != nullptr) observer->ShownListReset();
  }
};

}  // namespace ostrel
