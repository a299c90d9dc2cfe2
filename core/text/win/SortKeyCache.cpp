/*
 * Serves a text's sort key from two generations and calls the key maker only when neither holds
 * it. KeyOf looks in the newer one first, and Hold appends what was missing there, so a text found
 * in the older one outlives that one's clearing. KeyOf sizes both tables on its first call, before
 * any lookup, because SlotOf takes its mask from their size.
 */
#include "core/text/win/SortKeyCache.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace ostrel::win {

namespace {

// Each text's two sizes before it.
constexpr std::size_t kHeader = 2 * sizeof(std::uint32_t);

// Entries follow one another unpadded, so a size may lie at any alignment and is copied out
// bytewise.
std::uint32_t SizeAt(const char* at) {
  std::uint32_t size = 0;
  std::memcpy(&size, at, sizeof size);
  return size;
}

}  // namespace

SortKeyCache::SortKeyCache(std::size_t bytes, std::size_t entries, KeyMaker make)
    : bytes_(bytes), entries_(entries), make_(make) {}

std::string_view SortKeyCache::Generation::TextAt(std::uint32_t place) const {
  const char* at = bytes.data() + place - 1;
  return {at + kHeader, SizeAt(at)};
}

std::string_view SortKeyCache::Generation::KeyAt(std::uint32_t place) const {
  const char* at = bytes.data() + place - 1;
  return {at + kHeader + SizeAt(at), SizeAt(at + sizeof(std::uint32_t))};
}

// Linear probing stops only at the text or at a free slot, so the table must never fill up.
std::size_t SortKeyCache::Generation::SlotOf(std::string_view text, std::size_t hash) const {
  const std::size_t mask = places.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    if (places[slot] == 0 || TextAt(places[slot]) == text) return slot;
  }
}

void SortKeyCache::Generation::Clear() {
  bytes.clear();
  std::fill(places.begin(), places.end(), 0);
  entries = 0;
}

std::string_view SortKeyCache::Hold(std::string_view text, std::size_t hash, std::size_t slot,
                                    std::string_view key) {
  const std::size_t size = kHeader + text.size() + key.size();
  // Turning over at half the slots keeps free ones for the probe: of 65536, at most 32768 are
  // taken.
  if (newer_.bytes.size() + size > bytes_ || newer_.entries == entries_ / 2) {
    std::swap(newer_, older_);
    newer_.Clear();
    // The slot passed in was found in the table that has just become the older one.
    slot = newer_.SlotOf(text, hash);
  }
  // A 2-byte text with a 3-byte key at place 1 takes 8 + 2 + 3 = 13 bytes, so the next place is
  // 14.
  const auto place = static_cast<std::uint32_t>(newer_.bytes.size() + 1);
  const std::uint32_t sizes[2] = {static_cast<std::uint32_t>(text.size()),
                                  static_cast<std::uint32_t>(key.size())};
  const auto* header = reinterpret_cast<const char*>(sizes);
  newer_.bytes.insert(newer_.bytes.end(), header, header + kHeader);
  newer_.bytes.insert(newer_.bytes.end(), text.begin(), text.end());
  newer_.bytes.insert(newer_.bytes.end(), key.begin(), key.end());
  newer_.places[slot] = place;
  ++newer_.entries;
  return newer_.KeyAt(place);
}

std::string_view SortKeyCache::KeyOf(std::string_view text) {
  if (newer_.places.empty()) {
    newer_.places.assign(entries_, 0);
    older_.places.assign(entries_, 0);
  }
  const std::size_t hash = std::hash<std::string_view>{}(text);
  const std::size_t slot = newer_.SlotOf(text, hash);
  if (newer_.places[slot] != 0) return newer_.KeyAt(newer_.places[slot]);
  if (const std::size_t older = older_.SlotOf(text, hash); older_.places[older] != 0) {
    // Copied out before the older generation may be emptied to make room.
    made_.assign(older_.KeyAt(older_.places[older]));
  } else {
    make_(text, made_);
  }
  if (kHeader + text.size() + made_.size() > bytes_) return made_;  // too large to hold
  return Hold(text, hash, slot, made_);
}

}  // namespace ostrel::win
