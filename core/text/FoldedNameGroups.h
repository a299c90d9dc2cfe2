#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/text/PrefetchMemory.h"

namespace ostrel {

// The hash of a folded name (FoldCase); never zero, so that zero can stand for no name.
inline std::uint32_t HashFoldedName(std::string_view folded) {
  const std::size_t h = std::hash<std::string_view>{}(folded);
  const auto hash = static_cast<std::uint32_t>(h ^ (static_cast<std::uint64_t>(h) >> 32));
  return hash == 0 ? 1 : hash;
}

// Items (settings, lines) numbered 0, 1, 2, ... gathered by their folded names: groups numbered
// in the order their names first come, each listing its items in order, found by the hash of
// the folded name; where two names of one hash meet, the caller tells them apart.
class FoldedNameGroups {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  struct Group {
    std::uint32_t hash;
    std::uint32_t firstItem;
    std::uint32_t lastItem;
  };

  // Room for `items` items, fewer than kNone.
  explicit FoldedNameGroups(std::size_t items) : next_(items, kNone) {
    std::size_t slots = 16;
    while (slots < 2 * items) slots *= 2;
    slots_.assign(slots, Slot{});
    groups_.reserve(items);
  }

  // Asks the processor to fetch the slot where `hash` is looked for first.
  void Prefetch(std::uint32_t hash) const { PrefetchMemory(&slots_[Home(hash)]); }

  // Puts item `item`, the latest so far, into the group of its folded name, of hash `hash`, and
  // returns the group's first item; `sameName(earlier)` says whether item `earlier` has the same
  // folded name.
  template <typename SameName>
  std::uint32_t Add(std::uint32_t hash, std::uint32_t item, SameName&& sameName) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Home(hash);
    for (; slots_[i].group != 0; i = (i + 1) & mask) {
      if (slots_[i].hash != hash) continue;
      Group& group = groups_[slots_[i].group - 1];
      if (sameName(group.firstItem)) {
        next_[group.lastItem] = item;
        group.lastItem = item;
        return group.firstItem;
      }
    }
    groups_.push_back({hash, item, item});
    slots_[i] = {hash, static_cast<std::uint32_t>(groups_.size())};
    return item;
  }

  const std::vector<Group>& All() const { return groups_; }

  // The item after `item` in its group, kNone after the last.
  std::uint32_t Next(std::uint32_t item) const { return next_[item]; }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t group = 0;  // number + 1, 0 for a free slot
  };
  std::size_t Home(std::uint32_t hash) const {
    return static_cast<std::size_t>((hash * UINT64_C(0x9E3779B97F4A7C15)) >> 32) &
           (slots_.size() - 1);
  }

  std::vector<Slot> slots_;
  std::vector<Group> groups_;
  std::vector<std::uint32_t> next_;
};

}  // namespace ostrel
