#pragma once

#include <cstddef>
#include <vector>

namespace ostrel {

// The rows of a list kept in consecutive blocks: the row at which each block begins, and the
// block that holds a given row, both in logarithmic time, while a block grows or shrinks by
// one line in logarithmic time too (a Fenwick tree over the blocks' sizes). Adding or removing
// a whole block renumbers everything: do that seldom.
class BlockRows {
 public:
  struct Place {
    std::size_t block;
    std::size_t offset;
  };

  // Starts over with blocks of these sizes; without allocating when Reserve made room for them.
  void Reset(const std::vector<std::size_t>& sizes);

  // Starts over with no blocks, without allocating.
  void Clear();

  // Makes room for `blocks` blocks.
  void Reserve(std::size_t blocks) { tree_.reserve(blocks + 1); }

  // Block `block` has grown by `delta` lines (shrunk when negative).
  void Grow(std::size_t block, int delta);

  // The row of the first line of `block`; the number of all rows for the block after the last.
  int Start(std::size_t block) const;

  // The block and the offset in it of `row`, 0 <= row < the number of rows.
  Place Locate(int row) const;

 private:
  std::vector<int> tree_;  // 1-based: tree_[i] sums the sizes of blocks (i - lowbit(i), i]
  std::size_t highBit_ = 0;
};

}  // namespace ostrel
