#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::win {

// The locale's sort keys of the texts asked for lately, each made once. The locale makes a key
// only whole, and sorting or merging lines whose names share long beginnings asks for each
// line's key several times, a longer prefix of it each time, with the other lines of its run in
// between.
//
// Texts and keys lie side by side in two generations of bounded room, found through a table of
// their places: when the newer one is full, the older one is emptied and takes its place, and a
// key found in the older one is copied into the newer. Nothing is allocated per text, and the
// room, once grown, serves again. A text too large for a generation is not held.
class SortKeyCache {
 public:
  // Makes the key of `text` into `key`, whose room serves again.
  using KeyMaker = void (*)(std::string_view text, std::string& key);

  // Generations of `bytes` bytes each, holding at most `entries` texts each (a power of two).
  SortKeyCache(std::size_t bytes, std::size_t entries, KeyMaker make);

  // The key of `text`, made when it is not held; valid until the next call.
  std::string_view KeyOf(std::string_view text);

 private:
  struct Generation {
    std::vector<char> bytes;            // per text: its size, its key's size, the text, the key
    std::vector<std::uint32_t> places;  // where each text lies in `bytes`, plus one; 0 for none
    std::size_t entries = 0;

    // The slot of `text` (hashed `hash`) in `places`: its own, or the free one it would take.
    std::size_t SlotOf(std::string_view text, std::size_t hash) const;
    std::string_view TextAt(std::uint32_t place) const;
    std::string_view KeyAt(std::uint32_t place) const;
    void Clear();
  };

  // Copies `text` and `key` into the newer generation, at `slot` of it; the key as held.
  std::string_view Hold(std::string_view text, std::size_t hash, std::size_t slot,
                        std::string_view key);

  std::size_t bytes_;
  std::size_t entries_;
  KeyMaker make_;
  Generation newer_;
  Generation older_;
  std::string made_;  // the key last made; also the key of a text too large to hold
};

}  // namespace ostrel::win
