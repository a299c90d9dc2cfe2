/*
 * Hashes and compares text as if it were upper-cased, and on top of that counts lines in a hash
 * table with open addressing. Add and Take both go through Find, which returns the slot of an
 * equal line or the free slot where the search ended. A hash passed in must come from
 * HashUpperCased, as its high bits choose the first slot and its low half is the tag.
 */
#include "core/text/UpperCasedLineCounts.h"

#include <cstring>
#include <limits>
#include <stdexcept>

#include "core/text/UpperCaseAscii.h"

namespace ostrel {

namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;

std::uint64_t Word(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, 8);
  return UpperCaseAsciiWord(word);
}

// The last bytes of a text shorter than a word, upper-cased, the rest of the word zero.
std::uint64_t Tail(const char* at, std::size_t size) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, size);
  return UpperCaseAsciiWord(word);
}

std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
  hash = (hash ^ word) * kMultiplier;
  return hash ^ (hash >> 29);
}

}  // namespace

std::uint64_t HashUpperCased(std::string_view text) {
  // The size goes in first because Tail fills up with zeros: without it, "A" and "A" followed by a
  // NUL would hash alike.
  std::uint64_t hash = Mix(text.size(), kMultiplier);
  const char* at = text.data();
  std::size_t left = text.size();
  for (; left >= 8; at += 8, left -= 8) hash = Mix(hash, Word(at));
  if (left > 0) hash = Mix(hash, Tail(at, left));
  hash *= kMultiplier;
  return hash ^ (hash >> 32);
}

bool SameUpperCased(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t at = 0;
  for (; a.size() - at >= 8; at += 8) {
    if (Word(a.data() + at) != Word(b.data() + at)) return false;
  }
  const std::size_t left = a.size() - at;
  return left == 0 || Tail(a.data() + at, left) == Tail(b.data() + at, left);
}

UpperCasedLineCounts::UpperCasedLineCounts(std::size_t lines) {
  // At most half the slots in use, so that a search meets few others.
  std::size_t slots = 16;
  int bits = 4;
  while (slots < 2 * lines) {
    slots *= 2;
    ++bits;
  }
  slots_.resize(slots);
  // For 100 lines there are 256 slots and `bits` is 8, so a shift of 56 leaves a slot number from
  // 0 to 255.
  shift_ = 64 - bits;
}

UpperCasedLineCounts::Slot* UpperCasedLineCounts::Find(std::string_view line, std::uint64_t hash) {
  const auto tag = static_cast<std::uint32_t>(hash);
  const std::size_t mask = slots_.size() - 1;
  // The search ends because Add keeps at least half the slots free.
  for (std::size_t i = Home(hash);; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.text == nullptr) return &slot;
    // The very text counted (a list walked again) needs no reading.
    if (slot.tag == tag && ((slot.text == line.data() && slot.size == line.size()) ||
                            SameUpperCased(std::string_view(slot.text, slot.size), line))) {
      return &slot;
    }
  }
}

void UpperCasedLineCounts::Add(std::string_view line, std::uint64_t hash) {
  // A slot holds the size in 32 bits; a longer line would be stored with its size cut.
  if (line.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("A line is too long to compare");
  }
  Slot* slot = Find(line, hash);
  if (slot->text == nullptr) {
    // Tested before the slot is filled, so the table is unchanged when this throws, and a line
    // that already has a slot can still be counted.
    if (used_ == slots_.size() / 2) throw std::length_error("Too many lines to compare");
    ++used_;
    // An empty view may point nowhere, which marks a free slot.
    *slot = Slot{line.empty() ? "" : line.data(), static_cast<std::uint32_t>(line.size()),
                 static_cast<std::uint32_t>(hash), 0};
  }
  ++slot->count;
}

bool UpperCasedLineCounts::Take(std::string_view line, std::uint64_t hash) {
  Slot* slot = Find(line, hash);
  // A line counted down to zero keeps its slot, since freeing it would cut off searches that pass
  // over it.
  if (slot->text == nullptr || slot->count == 0) return false;
  --slot->count;
  return true;
}

}  // namespace ostrel
