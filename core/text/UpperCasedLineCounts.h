#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/text/PrefetchMemory.h"

namespace ostrel {

// The hash of `text` upper-cased (UpperCaseAscii), made eight bytes at a time without a copy.
std::uint64_t HashUpperCased(std::string_view text);

// Whether `a` and `b` are the same text once upper-cased (UpperCaseAscii).
bool SameUpperCased(std::string_view a, std::string_view b);

// How often each line is counted, lines that are the same upper-cased (UpperCaseAscii) counted
// as one, in one flat table: the lines are not copied, and two lines are compared byte by byte
// only where their hashes meet. The texts added must stay where they are while the table is used.
class UpperCasedLineCounts {
 public:
  // Room for `lines` different lines; adding more throws std::length_error.
  explicit UpperCasedLineCounts(std::size_t lines);

  // Counts `line` once more; `hash` is HashUpperCased(line).
  void Add(std::string_view line) { Add(line, HashUpperCased(line)); }
  void Add(std::string_view line, std::uint64_t hash);

  // Counts `line` once less when it is counted at all; returns whether it was.
  bool Take(std::string_view line) { return Take(line, HashUpperCased(line)); }
  bool Take(std::string_view line, std::uint64_t hash);

  // Calls use(line(i), hash) for i from 0 to count - 1 in order, with the line's hash, until it
  // returns false: each line's text is asked for some lines before it is hashed, and its slot in
  // the table some lines before it is used, so that a walk of many lines waits for several at
  // once.
  template <typename LineAt, typename Use>
  void Walk(std::size_t count, const LineAt& line, const Use& use) const {
    constexpr std::size_t kAhead = 8;
    struct Ahead {
      std::string_view line;
      std::uint64_t hash = 0;
    };
    std::array<Ahead, 2 * kAhead> ahead{};
    const auto fetchText = [&](std::size_t i) {
      Ahead& next = ahead[i % ahead.size()];
      next.line = line(i);
      if (!next.line.empty()) {
        PrefetchMemory(next.line.data());
        PrefetchMemory(&next.line.back());
      }
    };
    const auto fetchSlot = [&](std::size_t i) {
      Ahead& next = ahead[i % ahead.size()];
      next.hash = HashUpperCased(next.line);
      PrefetchMemory(&slots_[Home(next.hash)]);
    };
    for (std::size_t i = 0; i < 2 * kAhead && i < count; ++i) fetchText(i);
    for (std::size_t i = 0; i < kAhead && i < count; ++i) fetchSlot(i);
    for (std::size_t i = 0; i < count; ++i) {
      const Ahead current = ahead[i % ahead.size()];
      if (i + 2 * kAhead < count) fetchText(i + 2 * kAhead);
      if (i + kAhead < count) fetchSlot(i + kAhead);
      if (!use(current.line, current.hash)) return;
    }
  }

 private:
  struct Slot {
    const char* text = nullptr;  // nullptr for a free slot
    std::uint32_t size = 0;
    std::uint32_t tag = 0;  // the hash's low half, which tells most other lines apart at once
    std::int64_t count = 0;
  };
  Slot* Find(std::string_view line, std::uint64_t hash);
  std::size_t Home(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> shift_); }

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
  int shift_ = 0;  // the hash's high bits past it choose a line's first slot
};

}  // namespace ostrel
