/*
 * Converts between blocks and rows through prefix sums in a Fenwick tree: Reset builds it in one
 * pass, Grow adjusts one size along its chain of sums, and Start and Locate read it in opposite
 * directions.
 */
#include "core/shownlist/BlockRows.h"

namespace ostrel {

void BlockRows::Reset(const std::vector<std::size_t>& sizes) {
  tree_.assign(sizes.size() + 1, 0);
  for (std::size_t i = 1; i < tree_.size(); ++i) {
    tree_[i] += static_cast<int>(sizes[i - 1]);
    // `i & (~i + 1)` is the lowest set bit of i: 6 hands its finished sum to 8.
    const std::size_t parent = i + (i & (~i + 1));
    if (parent < tree_.size()) tree_[parent] += tree_[i];
  }
  highBit_ = 1;
  while (highBit_ * 2 < tree_.size()) highBit_ *= 2;
}

void BlockRows::Clear() {
  tree_.clear();
  highBit_ = 0;
}

void BlockRows::Grow(std::size_t block, int delta) {
  for (std::size_t i = block + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
}

int BlockRows::Start(std::size_t block) const {
  int rows = 0;
  for (std::size_t i = block; i > 0; i -= i & (~i + 1)) rows += tree_[i];
  return rows;
}

BlockRows::Place BlockRows::Locate(int row) const {
  // Walks down the tree to the last block whose start is at most `row`.
  std::size_t block = 0;
  int before = 0;
  for (std::size_t step = highBit_; step > 0; step /= 2) {
    const std::size_t next = block + step;
    // With sizes 3, 0, 2, row 3 gives block 2, offset 0: `<=` steps past empty blocks.
    if (next < tree_.size() && before + tree_[next] <= row) {
      block = next;
      before += tree_[next];
    }
  }
  return {block, static_cast<std::size_t>(row - before)};
}

}  // namespace ostrel
