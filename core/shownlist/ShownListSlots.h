#pragma once

// What the shown list is made of: the key words of a line, the entry that holds it and the slot
// that places it in a block. Internal to core/shownlist/.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/text/TextCompare.h"

namespace ostrel::shown_list {

// The first kKeyBytes bytes of a line's collation key (zeros after a shorter key) and then the
// key's length, as two big-endian words: comparing the words compares the key prefixes, a whole
// key that is a prefix of another coming first. Equal words with the longest length mean keys
// that may differ further on.
constexpr std::size_t kKeyBytes = 15;

struct KeyWords {
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  // The words of the `chunk`th run of kKeyBytes bytes of the key of `line`; the first by
  // default. A later chunk is only asked for when every chunk before it was whole.
  static KeyWords Of(std::string_view line, std::size_t chunk = 0) {
    thread_local std::string key;  // its room serves every line
    CollationKeyPrefixInto(line, kKeyBytes * (chunk + 1), key);
    const std::size_t start = std::min(key.size(), kKeyBytes * chunk);
    const std::size_t length = std::min(key.size() - start, kKeyBytes);
    unsigned char bytes[kKeyBytes + 1] = {};
    std::memcpy(bytes, key.data() + start, length);
    bytes[kKeyBytes] = static_cast<unsigned char>(length);
    KeyWords words;
    for (std::size_t i = 0; i < 8; ++i) words.high = (words.high << 8) | bytes[i];
    for (std::size_t i = 8; i < 16; ++i) words.low = (words.low << 8) | bytes[i];
    return words;
  }
  friend bool operator==(const KeyWords&, const KeyWords&) = default;
  bool operator<(const KeyWords& other) const {
    return high != other.high ? high < other.high : low < other.low;
  }
  bool MayBeCut() const { return (low & 0xFF) == kKeyBytes; }
};

// Negative, zero or positive as the line `a` of key words `ka` comes before, with or after `b`
// in shown order; zero only for lines of the same bytes.
inline int Order(const KeyWords& ka, std::string_view a, const KeyWords& kb, std::string_view b) {
  if (ka != kb) return ka < kb ? -1 : 1;
  if (ka.MayBeCut()) {
    const int c = CompareTextIgnoreCase(a, b);
    if (c != 0) return c;
  }
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// An entry takes 16 bytes with the line's text right behind, a filled list's blocks 30 bytes
// per line (room for a quarter more lines) and its index about 20, on 64-bit Linux.
constexpr std::size_t kBlockFill = 64;  // slots per block when a list is filled
constexpr std::size_t kBlockMax = 128;  // a block beyond this is split in halves
constexpr std::size_t kBlockMin = 16;   // a block below this is merged into a neighbour

// One line of the list, its text in the same allocation right behind it, so that a line costs
// one allocation and no string object.
struct Entry {
  Entry* sameHash = nullptr;  // the next entry whose name has the same hash
  std::uint32_t size = 0;

  std::string_view Line() const { return {reinterpret_cast<const char*>(this + 1), size}; }
  char* Text() { return reinterpret_cast<char*>(this + 1); }
};

struct EntryRelease {
  void operator()(Entry* entry) const {
    entry->~Entry();
    ::operator delete(entry);
  }
};

using EntryPtr = std::unique_ptr<Entry, EntryRelease>;

// A line's place in a block: its key words beside its entry, so that searching a block reads
// the block's own array and an entry only where keys tie.
struct Slot {
  KeyWords key;
  EntryPtr entry;

  std::string_view Line() const { return entry->Line(); }
};

// The pair name of `line`, when it has an "=".
inline std::optional<std::string_view> NameOf(std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return line.substr(0, eq);
}

// An entry with room for a line of `size` bytes, its text still to be written.
inline EntryPtr NewEntry(std::size_t size) {
  if (size > UINT32_MAX) throw std::length_error("ShownList: line too long");
  void* memory = ::operator new(sizeof(Entry) + size);
  EntryPtr entry(new (memory) Entry);
  entry->size = static_cast<std::uint32_t>(size);
  return entry;
}

inline EntryPtr MakeEntry(std::string_view line) {
  EntryPtr entry = NewEntry(line.size());
  if (!line.empty()) std::memcpy(entry->Text(), line.data(), line.size());
  return entry;
}

// The slot of a line coming in.
inline Slot MakeSlot(std::string_view line) { return {KeyWords::Of(line), MakeEntry(line)}; }

// The entry of the line NAME=VALUE.
inline EntryPtr MakePairEntry(std::string_view name, std::string_view value) {
  EntryPtr entry = NewEntry(name.size() + 1 + value.size());
  char* text = entry->Text();
  if (!name.empty()) std::memcpy(text, name.data(), name.size());
  text[name.size()] = '=';
  if (!value.empty()) std::memcpy(text + name.size() + 1, value.data(), value.size());
  return entry;
}

// Reads the slot's entry only when the key words tie.
inline int Order(const Slot& a, const KeyWords& kb, std::string_view b) {
  if (a.key != kb) return a.key < kb ? -1 : 1;
  return Order(a.key, a.Line(), kb, b);
}

}  // namespace ostrel::shown_list
