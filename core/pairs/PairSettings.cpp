/*
 * Copies each name and its value back to back into chunk memory. Add gets the space from Room and
 * records one pointer and two sizes. Growing chunks_ moves only the owning pointers, so recorded
 * text stays put.
 */
#include "core/pairs/PairSettings.h"

#include <cstring>
#include <stdexcept>

namespace ostrel {

namespace {

constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

}  // namespace

PairSettings::PairSettings(
    std::initializer_list<std::pair<std::string_view, std::string_view>> settings) {
  for (const auto& [name, value] : settings) Add(name, value);
}

void PairSettings::Add(std::string_view name, std::string_view value, Empty empty) {
  if (name.size() > UINT32_MAX || value.size() > UINT32_MAX) {
    throw std::length_error("PairSettings: text too long");
  }
  char* const text = Room(name.size() + value.size());
  // memcpy must not get a null pointer even for zero bytes, and an empty string_view may hold one.
  if (!name.empty()) std::memcpy(text, name.data(), name.size());
  if (!value.empty()) std::memcpy(text + name.size(), value.data(), value.size());
  settings_.push_back({text, static_cast<std::uint32_t>(name.size()),
                       static_cast<std::uint32_t>(value.size()), empty == Empty::Kept});
}

char* PairSettings::Room(std::size_t size) {
  // A large text gets a chunk of its own; the chunk being filled stays the one to fill.
  if (size > kChunkBytes / 4) {
    chunks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    return chunks_.back().get();
  }
  // A request is at most 256 KiB here, so the unused tail given up with the old chunk is smaller
  // than that.
  if (size > left_) {
    chunks_.push_back(std::make_unique_for_overwrite<char[]>(kChunkBytes));
    free_ = chunks_.back().get();
    left_ = kChunkBytes;
  }
  char* const room = free_;
  free_ += size;
  left_ -= size;
  return room;
}

}  // namespace ostrel
