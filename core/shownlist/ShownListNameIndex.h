#pragma once

// The shown list's index of its lines by the hash of their folded pair name. Internal to
// core/shownlist/.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/shownlist/ShownListMemory.h"
#include "core/shownlist/ShownListSlots.h"
#include "core/text/FoldedNameGroups.h"
#include "core/text/PrefetchMemory.h"
#include "core/text/TextCompare.h"

namespace ostrel::shown_list {

// The entries of lines with an "=", by the hash of their folded name: open addressing with
// linear probing over one slot per hash, each slot heading a chain of the entries of that
// hash, so that many lines of one name cost no longer probes.
class NameIndex {
 public:
  void Clear() {
    heads_.assign(kMinSlots, nullptr);
    hashes_.assign(kMinSlots, 0);
    used_ = 0;
  }

  // Makes room for `more` hashes beside those held.
  void Reserve(std::size_t more) {
    const std::size_t hashes = used_ + more;
    std::size_t wanted = heads_.size();
    while (wanted * kMaxLoadPercent / 100 < hashes) wanted *= 2;
    if (wanted > heads_.size()) Rehash(wanted);
  }

  // The hash under which the line is kept, when it has a name.
  static std::optional<std::uint32_t> HashOf(std::string_view line) {
    const auto name = NameOf(line);
    if (!name) return std::nullopt;
    return HashFoldedName(FoldCase(*name));
  }

  // Adds `entry`, whose line has a name of hash `hash`.
  void Insert(Entry* entry, std::uint32_t hash) {
    std::size_t i = Find(hash);
    if (heads_[i] == nullptr) {
      if ((used_ + 1) * 100 > heads_.size() * kMaxLoadPercent) {
        Rehash(heads_.size() * 2);
        i = Find(hash);
      }
      hashes_[i] = hash;
      ++used_;
    }
    entry->sameHash = heads_[i];
    heads_[i] = entry;
  }

  // Takes out `entry`, whose line has a name of hash `hash`.
  void Erase(Entry* entry, std::uint32_t hash) {
    const std::size_t i = Find(hash);
    Entry** link = &heads_[i];
    while (*link != nullptr && *link != entry) link = &(*link)->sameHash;
    if (*link == nullptr) return;
    *link = entry->sameHash;
    entry->sameHash = nullptr;
    if (heads_[i] == nullptr) EraseSlot(i);
  }

  // Asks the processor to fetch the home slot of `hash` ahead of an Insert.
  void Prefetch(std::uint32_t hash) const {
    const std::size_t i = Home(hash);
    PrefetchMemory(&heads_[i]);
    PrefetchMemory(&hashes_[i]);
  }

  // The first entry of `hash`, or nullptr.
  const Entry* FirstOfHash(std::uint32_t hash) const { return heads_[Find(hash)]; }

  // Calls `visit` with every entry whose name has the hash `hash`.
  template <typename Visit>
  void ForEachOfHash(std::uint32_t hash, Visit&& visit) const {
    for (const Entry* e = heads_[Find(hash)]; e != nullptr; e = e->sameHash) visit(*e);
  }
  template <typename Visit>
  void ForEachOfHash(std::uint32_t hash, Visit&& visit) {
    for (Entry* e = heads_[Find(hash)]; e != nullptr;) {
      Entry* const next = e->sameHash;  // `visit` may take `e` out
      visit(*e);
      e = next;
    }
  }

 private:
  static constexpr std::size_t kMinSlots = 16;
  static constexpr std::size_t kMaxLoadPercent = 70;

  std::size_t Home(std::uint32_t hash) const {
    return static_cast<std::size_t>((hash * UINT64_C(0x9E3779B97F4A7C15)) >> 32) &
           (heads_.size() - 1);
  }
  std::size_t Next(std::size_t i) const { return (i + 1) & (heads_.size() - 1); }

  // The slot of `hash`, or the empty slot where it would go.
  std::size_t Find(std::uint32_t hash) const {
    std::size_t i = Home(hash);
    while (heads_[i] != nullptr && hashes_[i] != hash) i = Next(i);
    return i;
  }

  // Backward-shift deletion: later slots of the probe run move up into the hole.
  void EraseSlot(std::size_t i) {
    std::size_t hole = i;
    for (std::size_t j = Next(hole); heads_[j] != nullptr; j = Next(j)) {
      const std::size_t home = Home(hashes_[j]);
      // Slot j may fill the hole unless its home lies cyclically within (hole, j].
      const bool homeInRange = hole < j ? (home > hole && home <= j) : (home > hole || home <= j);
      if (!homeInRange) {
        heads_[hole] = heads_[j];
        hashes_[hole] = hashes_[j];
        hole = j;
      }
    }
    heads_[hole] = nullptr;
    hashes_[hole] = 0;
    --used_;
  }

  void Rehash(std::size_t slots) {
    Heads oldHeads(slots, nullptr);
    Hashes oldHashes(slots, 0);
    oldHeads.swap(heads_);
    oldHashes.swap(hashes_);
    for (std::size_t i = 0; i < oldHeads.size(); ++i) {
      if (oldHeads[i] == nullptr) continue;
      const std::size_t to = Find(oldHashes[i]);
      heads_[to] = oldHeads[i];
      hashes_[to] = oldHashes[i];
    }
  }

  // On large pages at a million lines, so that finding a slot costs no page table walk.
  using Heads = std::vector<Entry*, PieceAllocator<Entry*>>;
  using Hashes = std::vector<std::uint32_t, PieceAllocator<std::uint32_t>>;
  Heads heads_ = Heads(kMinSlots, nullptr);
  Hashes hashes_ = Hashes(kMinSlots, 0);
  std::size_t used_ = 0;
};

}  // namespace ostrel::shown_list
