#include "core/shownlist/ShownList.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/shownlist/BlockRows.h"
#include "core/text/FoldedNameGroups.h"
#include "core/text/PrefetchMemory.h"
#include "core/text/TextCompare.h"

// How the shown list is kept, for a million lines and more:
//
// - Every line lives in its own Entry, which stays at one address while the line is in the list.
// - The order is a list of blocks of slots, each block sorted and every slot of a block ordered
//   before every slot of the next. A slot is an entry's pointer beside the first bytes of its
//   line's collation key, computed once, when the line comes in, so that searching a block
//   reads the block alone. BlockRows counts the rows of the blocks, so a row is found in
//   logarithmic time; an insertion or a removal moves at most one block's slots and updates the
//   count in logarithmic time. The key words of each block's last slot lie side by side, so that
//   finding a line's block reads one array.
// - Two lines are ordered by their key prefixes; only when those tie and are cut short does the
//   full comparison (CompareTextIgnoreCase) run. Lines that compare equal are ordered by bytes.
// - Lines with an "=" are in a hash table keyed by the hash of their folded name; a name is found
//   by hashing its folded form, checking the entries of that hash, and looking up the row of the
//   first of them in shown order by its place in the order.
//
// The observer hears of Add and Remove as one insertion or removal, of Replace as a removal
// followed by an insertion, and of Assign and Clear as a reset.

namespace ostrel {

namespace {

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
int Order(const KeyWords& ka, std::string_view a, const KeyWords& kb, std::string_view b) {
  if (ka != kb) return ka < kb ? -1 : 1;
  if (ka.MayBeCut()) {
    const int c = CompareTextIgnoreCase(a, b);
    if (c != 0) return c;
  }
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// An entry takes 16 bytes with the line's text right behind, and the blocks and the index
// about 24 + 20 bytes per line on 64-bit Linux.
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

using Block = std::vector<Slot>;

// The pair name of `line`, when it has an "=".
std::optional<std::string_view> NameOf(std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return line.substr(0, eq);
}

// An entry with room for a line of `size` bytes, its text still to be written.
EntryPtr NewEntry(std::size_t size) {
  if (size > UINT32_MAX) throw std::length_error("ShownList: line too long");
  void* memory = ::operator new(sizeof(Entry) + size);
  EntryPtr entry(new (memory) Entry);
  entry->size = static_cast<std::uint32_t>(size);
  return entry;
}

EntryPtr MakeEntry(std::string_view line) {
  EntryPtr entry = NewEntry(line.size());
  if (!line.empty()) std::memcpy(entry->Text(), line.data(), line.size());
  return entry;
}

// The slot of a line coming in.
Slot MakeSlot(std::string_view line) { return {KeyWords::Of(line), MakeEntry(line)}; }

// The entry of the line NAME=VALUE.
EntryPtr MakePairEntry(std::string_view name, std::string_view value) {
  EntryPtr entry = NewEntry(name.size() + 1 + value.size());
  char* text = entry->Text();
  if (!name.empty()) std::memcpy(text, name.data(), name.size());
  text[name.size()] = '=';
  if (!value.empty()) std::memcpy(text + name.size() + 1, value.data(), value.size());
  return entry;
}

// Reads the slot's entry only when the key words tie.
int Order(const Slot& a, const KeyWords& kb, std::string_view b) {
  if (a.key != kb) return a.key < kb ? -1 : 1;
  return Order(a.key, a.Line(), kb, b);
}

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
    std::vector<Entry*> oldHeads(slots, nullptr);
    std::vector<std::uint32_t> oldHashes(slots, 0);
    oldHeads.swap(heads_);
    oldHashes.swap(hashes_);
    for (std::size_t i = 0; i < oldHeads.size(); ++i) {
      if (oldHeads[i] == nullptr) continue;
      const std::size_t to = Find(oldHashes[i]);
      heads_[to] = oldHeads[i];
      hashes_[to] = oldHashes[i];
    }
  }

  std::vector<Entry*> heads_ = std::vector<Entry*>(kMinSlots, nullptr);
  std::vector<std::uint32_t> hashes_ = std::vector<std::uint32_t>(kMinSlots, 0);
  std::size_t used_ = 0;
};

}  // namespace

struct ShownList::Impl {
  std::vector<Block> blocks;
  // The key words of each block's last entry, side by side, so that finding a line's block
  // reads one array instead of a block's allocation per step.
  std::vector<KeyWords> lastKeys;
  BlockRows rows;  // the row of each block's first entry
  std::vector<std::size_t> blockSizes;  // what Renumber counts the rows from
  int count = 0;
  NameIndex names;
  ShownListObserver* observer = nullptr;

  using Place = BlockRows::Place;

  void CheckRow(int row) const {
    if (row < 0 || row >= count) throw std::out_of_range("ShownList: no line at this row");
  }

  Place Locate(int row) const { return rows.Locate(row); }

  int RowOf(Place place) const {
    return rows.Start(place.block) + static_cast<int>(place.offset);
  }

  // After blocks were added or taken away, and their last keys kept up. Needs no memory beyond
  // what ReserveBlocks made room for.
  void Renumber() {
    blockSizes.resize(blocks.size());
    for (std::size_t b = 0; b < blocks.size(); ++b) blockSizes[b] = blocks[b].size();
    rows.Reset(blockSizes);
  }

  // Room for `wanted` blocks in the arrays that follow the blocks, growing as a vector grows.
  void ReserveBlocks(std::size_t wanted) {
    if (blocks.capacity() < wanted) blocks.reserve(std::max(wanted, 2 * blocks.capacity()));
    if (lastKeys.capacity() < wanted) lastKeys.reserve(blocks.capacity());
    if (blockSizes.capacity() < wanted) blockSizes.reserve(blocks.capacity());
    rows.Reserve(blocks.capacity());
  }

  // After the blocks were made anew.
  void Reindex() {
    lastKeys.resize(blocks.size());
    for (std::size_t b = 0; b < blocks.size(); ++b) lastKeys[b] = blocks[b].back().key;
    Renumber();
  }

  // Block `block` was split, its upper part now the block after it.
  void KeepSplitKeys(std::size_t block) {
    lastKeys.insert(lastKeys.begin() + static_cast<std::ptrdiff_t>(block) + 1,
                    blocks[block + 1].back().key);
    lastKeys[block] = blocks[block].back().key;
  }

  // The first block whose last entry is not ordered before the line `line` of key words `key`
  // (or, with `orEqual`, not before or equal to it); the last block when there is none.
  std::size_t BlockFor(const KeyWords& key, std::string_view line, bool orEqual) const {
    std::size_t low = 0;
    std::size_t high = blocks.size() - 1;
    while (low < high) {
      const std::size_t mid = low + (high - low) / 2;
      const KeyWords& last = lastKeys[mid];
      bool before;
      if (last != key) {
        before = last < key;
      } else {
        const int c = Order(blocks[mid].back(), key, line);
        before = orEqual ? c <= 0 : c < 0;
      }
      if (before) {
        low = mid + 1;
      } else {
        high = mid;
      }
    }
    return low;
  }

  // The first place in the list whose line is not ordered before the line `line` of key words
  // `key` (or, with `orEqual`, not before or equal to it).
  Place PlaceFor(const KeyWords& key, std::string_view line, bool orEqual) const {
    if (blocks.empty()) return {0, 0};
    const std::size_t b = BlockFor(key, line, orEqual);
    const Block& block = blocks[b];
    // The search's steps read the block at random: ask for all of it at once, so that the
    // waits for memory overlap.
    const char* const memory = reinterpret_cast<const char*>(block.data());
    const std::size_t bytes = block.size() * sizeof(Slot);
    for (std::size_t offset = 0; offset < bytes; offset += 64) PrefetchMemory(memory + offset);
    const auto at = std::partition_point(block.begin(), block.end(), [&](const Slot& s) {
      const int c = Order(s, key, line);
      return orEqual ? c <= 0 : c < 0;
    });
    return {b, static_cast<std::size_t>(at - block.begin())};
  }

  int Insert(Slot slot) {
    // The name's slot in the index is fetched while the place is searched for.
    const auto hash = NameIndex::HashOf(slot.Line());
    if (hash) names.Prefetch(*hash);
    // After every line ordered before it or equal to it.
    const Place place = PlaceFor(slot.key, slot.Line(), true);
    const int row = blocks.empty() ? 0 : RowOf(place);
    // Whatever can fail comes before the first change, so that a failure leaves the list as it
    // was: room in the name index and in the block, and for a new block (the first one, or the
    // upper half of a block that gets too big) its own room and that of the blocks' arrays.
    if (hash) names.Reserve(1);
    const bool firstBlock = blocks.empty();
    Block fresh;
    if (firstBlock || blocks[place.block].size() == kBlockMax) {
      fresh.reserve(firstBlock ? kBlockFill : kBlockMax + 1 - kBlockMax / 2);
      ReserveBlocks(blocks.size() + 1);
    }
    if (!firstBlock) {
      Block& block = blocks[place.block];
      if (block.size() == block.capacity()) {
        block.reserve(std::min(2 * block.size(), kBlockMax + 1));
      }
    }

    if (observer != nullptr) observer->ShownListAboutToInsert(row);
    if (firstBlock) blocks.push_back(std::move(fresh));
    Block& block = blocks[place.block];
    Entry* const entry = slot.entry.get();
    block.insert(block.begin() + static_cast<std::ptrdiff_t>(place.offset), std::move(slot));
    if (hash) names.Insert(entry, *hash);
    ++count;
    if (block.size() > kBlockMax) {
      fresh.assign(std::make_move_iterator(block.begin() + kBlockMax / 2),
                   std::make_move_iterator(block.end()));
      block.resize(kBlockMax / 2);
      blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(place.block) + 1,
                    std::move(fresh));
      KeepSplitKeys(place.block);
      Renumber();
    } else if (firstBlock) {
      Reindex();
    } else {
      rows.Grow(place.block, 1);
      if (place.offset + 1 == block.size()) lastKeys[place.block] = block.back().key;
    }
    if (observer != nullptr) observer->ShownListInserted(row);
    return row;
  }

  // Takes the line at `row` out of the list.
  void Take(int row) {
    CheckRow(row);
    const Place place = Locate(row);
    // As for an insertion, whatever can fail comes first: the name's hash (folding may
    // allocate), room for merging a block that gets too small into its smaller neighbour, and
    // for splitting the two again when that makes a block too big.
    const auto hash = NameIndex::HashOf(blocks[place.block][place.offset].Line());
    const bool merges = blocks[place.block].size() - 1 < kBlockMin &&
                        blocks[place.block].size() > 1 && blocks.size() > 1;
    std::size_t low = place.block;
    Block upper;
    if (merges) {
      if (low + 1 == blocks.size() ||
          (low > 0 && blocks[low - 1].size() < blocks[low + 1].size())) {
        --low;
      }
      const std::size_t mergedSize = blocks[low].size() + blocks[low + 1].size() - 1;
      if (blocks[low].capacity() < mergedSize) blocks[low].reserve(mergedSize);
      if (mergedSize > kBlockMax) upper.reserve(mergedSize - mergedSize / 2);
    }

    if (observer != nullptr) observer->ShownListAboutToRemove(row);
    Block& block = blocks[place.block];
    const EntryPtr entry = std::move(block[place.offset].entry);
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(place.offset));
    if (hash) names.Erase(entry.get(), *hash);
    --count;
    if (block.empty()) {
      blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(place.block));
      lastKeys.erase(lastKeys.begin() + static_cast<std::ptrdiff_t>(place.block));
      Renumber();
    } else if (merges) {
      Block& first = blocks[low];
      Block& second = blocks[low + 1];
      first.insert(first.end(), std::make_move_iterator(second.begin()),
                   std::make_move_iterator(second.end()));
      blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(low) + 1);
      lastKeys.erase(lastKeys.begin() + static_cast<std::ptrdiff_t>(low) + 1);
      Block& merged = blocks[low];
      lastKeys[low] = merged.back().key;
      if (merged.size() > kBlockMax) {
        const std::size_t half = merged.size() / 2;
        upper.assign(std::make_move_iterator(merged.begin() + static_cast<std::ptrdiff_t>(half)),
                     std::make_move_iterator(merged.end()));
        merged.resize(half);
        blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(low) + 1, std::move(upper));
        KeepSplitKeys(low);
      }
      Renumber();
    } else {
      rows.Grow(place.block, -1);
      if (place.offset == block.size()) lastKeys[place.block] = block.back().key;
    }
    if (observer != nullptr) observer->ShownListRemoved(row);
  }

  void ClearContent() {
    blocks.clear();
    lastKeys.clear();
    rows.Clear();
    count = 0;
    names.Clear();
  }

  // The content of Assign, into an empty list.
  void Fill(const StringList& lines);

  void SetPairValues(const PairSettings& settings);

  template <typename Change>
  void Reset(Change&& change) {
    if (observer != nullptr) observer->ShownListAboutToReset();
    try {
      change();
    } catch (...) {
      // Whatever the change left (at worst an empty list) is what the observer shows.
      if (observer != nullptr) observer->ShownListReset();
      throw;
    }
    if (observer != nullptr) observer->ShownListReset();
  }
};

ShownList::ShownList() : impl_(std::make_unique<Impl>()) {}
ShownList::~ShownList() = default;

int ShownList::Count() const { return impl_->count; }

std::string_view ShownList::Line(int row) const {
  impl_->CheckRow(row);
  const Impl::Place place = impl_->Locate(row);
  return impl_->blocks[place.block][place.offset].Line();
}

int ShownList::Add(std::string_view line) { return impl_->Insert(MakeSlot(line)); }

void ShownList::Remove(int row) { impl_->Take(row); }

int ShownList::Replace(int row, std::string_view line) {
  impl_->CheckRow(row);
  // `line` may be the text of the line being replaced: copy it before that line goes.
  Slot slot = MakeSlot(line);
  impl_->Take(row);
  return impl_->Insert(std::move(slot));
}

void ShownList::Clear() {
  impl_->Reset([&] { impl_->ClearContent(); });
}

namespace {

// What filling sorts: compact records of a line's key words, its place in the input and its
// name hash, so that sorting reads no line unless keys tie.
struct FillRecord {
  KeyWords key;
  std::uint32_t index;
  std::uint32_t hash;  // of the folded name; zero without a name
};

// Lines whose first key bytes tie are sorted by the following chunks of their keys, down to
// this many chunks; beyond, by the full comparison.
constexpr std::size_t kChunksCompared = 8;

template <typename Lines>
void SortRuns(FillRecord* first, FillRecord* last, const Lines& lines, std::size_t chunk);

// Sorts [first, last), whose key words (of chunk `chunk` - 1) are equal and cut short, by the
// rest of their keys. Their words are restored afterwards.
template <typename Lines>
void SortTies(FillRecord* first, FillRecord* last, const Lines& lines, std::size_t chunk) {
  const KeyWords shared = first->key;
  if (chunk == kChunksCompared) {
    std::sort(first, last, [&](const FillRecord& a, const FillRecord& b) {
      return Order(shared, lines[a.index], shared, lines[b.index]) < 0;
    });
  } else {
    bool allEqual = true;
    constexpr std::ptrdiff_t kAhead = 8;
    for (FillRecord* r = first; r != last; ++r) {
      if (last - r > 2 * kAhead) PrefetchMemory(&lines[r[2 * kAhead].index]);
      if (last - r > kAhead) PrefetchMemory(lines[r[kAhead].index].data());
      r->key = KeyWords::Of(lines[r->index], chunk);
      allEqual = allEqual && r->key == first->key;
    }
    // Lines that share this chunk too need no sorting by it.
    if (!allEqual) {
      std::sort(first, last,
                [](const FillRecord& a, const FillRecord& b) { return a.key < b.key; });
    }
    SortRuns(first, last, lines, chunk);
  }
  for (FillRecord* r = first; r != last; ++r) r->key = shared;
}

// Orders each run of equal key words within [first, last), which is sorted by key words.
template <typename Lines>
void SortRuns(FillRecord* first, FillRecord* last, const Lines& lines, std::size_t chunk) {
  while (first != last) {
    FillRecord* end = first + 1;
    while (end != last && end->key == first->key) ++end;
    if (end - first > 1) {
      if (first->key.MayBeCut()) {
        SortTies(first, end, lines, chunk + 1);
      } else {
        // Whole keys that are equal: by bytes.
        std::sort(first, end, [&](const FillRecord& a, const FillRecord& b) {
          return lines[a.index] < lines[b.index];
        });
      }
    }
    first = end;
  }
}

// Puts the records of `lines` (strings or string views) in shown order.
template <typename Lines>
void SortRecords(std::vector<FillRecord>& records, const Lines& lines) {
  std::sort(records.begin(), records.end(),
            [](const FillRecord& a, const FillRecord& b) { return a.key < b.key; });
  SortRuns(records.data(), records.data() + records.size(), lines, 0);
}

}  // namespace

void ShownList::SetPairValues(const PairSettings& settings) {
  impl_->Reset([&] { impl_->SetPairValues(settings); });
}

namespace {

// A line being merged, with the longer key prefixes asked of it so far: merging compares each
// line with its neighbours in turn, and lines that agree on their first key bytes (names with
// long common beginnings) are told apart by longer prefixes, each made once, before the full
// comparison is needed.
class MergeHead {
 public:
  void Set(const KeyWords& key, std::string_view line) {
    key_ = &key;
    line_ = line;
    prefix_.clear();
    length_ = 0;
  }
  const KeyWords& Key() const { return *key_; }
  std::string_view Line() const { return line_; }
  // The first `length` bytes of the line's collation key, all of it when it is shorter.
  std::string_view Prefix(std::size_t length) {
    if (length_ < length) {
      CollationKeyPrefixInto(line_, length, prefix_);
      length_ = length;
    }
    return std::string_view(prefix_).substr(0, length);
  }

 private:
  const KeyWords* key_ = nullptr;
  std::string_view line_;
  std::string prefix_;
  std::size_t length_ = 0;
};

// Order() of the two heads' lines.
int MergeOrder(MergeHead& a, MergeHead& b) {
  if (a.Key() != b.Key()) return a.Key() < b.Key() ? -1 : 1;
  if (a.Key().MayBeCut()) {
    for (const std::size_t length : {kKeyBytes * 2, kKeyBytes * 4, kKeyBytes * 8}) {
      const std::string_view pa = a.Prefix(length);
      const std::string_view pb = b.Prefix(length);
      if (pa != pb) return pa < pb ? -1 : 1;
      if (pa.size() < length) return Order(KeyWords{}, a.Line(), KeyWords{}, b.Line());
    }
  }
  return Order(a.Key(), a.Line(), b.Key(), b.Line());
}

// Marks an entry that SetPairValues takes out, in the link it no longer needs once it has left
// the name index.
Entry leavingMark;

}  // namespace

void ShownList::Impl::SetPairValues(const PairSettings& settings) {
  if (settings.Size() >= FoldedNameGroups::kNone) {
    throw std::length_error("ShownList: too many settings");
  }
  // Settings act on the lines whose folded name is their own; a name with "=" names no line,
  // so its setting only adds a line, which the group of that line's name then holds.
  // The name of the lines that a setting acts on or adds.
  auto nameOf = [&](std::uint32_t i) {
    const std::string_view name = settings.Name(i);
    return name.substr(0, name.find('='));
  };
  // First every hash, then the groups, fetching each slot ahead.
  constexpr std::uint32_t kNoName = 0;  // HashFoldedName is never zero
  std::vector<std::uint32_t> hashes(settings.Size(), kNoName);
  std::string foldedName;
  for (std::size_t i = 0; i < settings.Size(); ++i) {
    if (settings.Value(i).empty() && settings.Name(i).find('=') != std::string_view::npos) continue;
    FoldCaseInto(nameOf(static_cast<std::uint32_t>(i)), foldedName);
    hashes[i] = HashFoldedName(foldedName);
  }
  FoldedNameGroups groups(settings.Size());
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < settings.Size(); ++i) {
    if (i + kAhead < settings.Size() && hashes[i + kAhead] != kNoName) {
      groups.Prefetch(hashes[i + kAhead]);
    }
    if (hashes[i] == kNoName) continue;
    const auto setting = static_cast<std::uint32_t>(i);
    groups.Add(hashes[i], setting, [&](std::uint32_t earlier) {
      return FoldCase(nameOf(earlier)) == FoldCase(nameOf(setting));
    });
  }
  hashes = {};

  // Each group's settings in file order over the lines of that name. The lines coming in are
  // made at once, but those that a later setting replaces or removes go no further; the lines
  // of the list that leave are taken out of the name index at once and marked. A setting acts
  // on the first line of its name in shown order.
  std::vector<EntryPtr> made;               // coming in, in the order of their settings
  std::vector<std::string_view> lines;      // their lines
  std::vector<FillRecord> incoming;         // of made[i]; a zero index for a line dropped again
  made.reserve(settings.Size());
  lines.reserve(settings.Size());
  incoming.reserve(settings.Size());
  struct Member {
    Entry* existing;    // or nullptr for lines[added]
    std::size_t added;
    std::optional<KeyWords> key;  // made when first asked for
  };
  std::vector<Member> members;
  // The list keeps the key words of its lines in its blocks alone: those of a line of the list
  // are made again here, once, when a name of several lines asks for them.
  auto keyOf = [&](Member& m) -> const KeyWords& {
    if (!m.key) m.key = KeyWords::Of(m.existing->Line());
    return *m.key;
  };
  auto lineOf = [&](const Member& m) {
    return m.existing != nullptr ? m.existing->Line() : lines[m.added];
  };
  auto first = [&] {
    auto best = members.begin();
    for (auto m = best + 1; m < members.end(); ++m) {
      if (Order(keyOf(*m), lineOf(*m), keyOf(*best), lineOf(*best)) < 0) best = m;
    }
    return best;
  };
  std::size_t leaving = 0;
  std::uint32_t hash = 0;  // of the group at work
  auto drop = [&](const Member& m) {
    if (m.existing != nullptr) {
      names.Erase(m.existing, hash);
      m.existing->sameHash = &leavingMark;
      ++leaving;
    } else {
      incoming[m.added].index = 0;
    }
  };
  try {
    const std::vector<FoldedNameGroups::Group>& all = groups.All();
    for (std::size_t g = 0; g < all.size(); ++g) {
      if (g + kAhead < all.size()) names.Prefetch(all[g + kAhead].hash);
      const FoldedNameGroups::Group& group = all[g];
      members.clear();
      hash = group.hash;
      const std::string_view name = nameOf(group.firstItem);
      std::string folded;
      names.ForEachOfHash(group.hash, [&](Entry& entry) {
        const std::string_view lineName = *NameOf(entry.Line());
        if (lineName != name) {
          if (folded.empty()) folded = FoldCase(name);
          if (FoldCase(lineName) != folded) return;
        }
        members.push_back({&entry, 0, std::nullopt});
      });
      for (std::uint32_t i = group.firstItem; i != FoldedNameGroups::kNone; i = groups.Next(i)) {
        const std::string_view settingName = settings.Name(i);
        const std::string_view value = settings.Value(i);
        const bool addsOnly = settingName.find('=') != std::string_view::npos;
        if (value.empty()) {
          if (!members.empty()) {
            const auto at = first();
            drop(*at);
            members.erase(at);
          }
          continue;
        }
        EntryPtr entry = MakePairEntry(settingName, value);
        // Indexes count from 1, so that 0 can mark a dropped line.
        incoming.push_back(
            {KeyWords::Of(entry->Line()), static_cast<std::uint32_t>(made.size() + 1), group.hash});
        lines.push_back(entry->Line());
        made.push_back(std::move(entry));
        const Member added{nullptr, made.size() - 1, incoming.back().key};
        if (addsOnly || members.empty()) {
          members.push_back(added);
        } else {
          const auto at = first();
          drop(*at);
          *at = added;
        }
      }
    }
  } catch (...) {
    ClearContent();
    throw;
  }

  // The new lines in shown order, then merged with the lines that stay.
  std::vector<FillRecord> records;
  records.reserve(incoming.size());
  for (const FillRecord& record : incoming) {
    if (record.index != 0) records.push_back({record.key, record.index - 1, record.hash});
  }
  incoming = {};
  if (records.empty() && leaving == 0) return;
  // From here on the old blocks are taken apart: a failure leaves an empty list.
  try {
    SortRecords(records, lines);
    names.Reserve(records.size());
    std::vector<Block> merged;
    merged.reserve((static_cast<std::size_t>(count) + records.size()) / kBlockFill + 1);
    auto append = [&](Slot slot) {
      if (merged.empty() || merged.back().size() == kBlockFill) {
        merged.emplace_back();
        merged.back().reserve(kBlockFill);
      }
      merged.back().push_back(std::move(slot));
    };
    std::size_t next = 0;
    MergeHead comingIn;
    MergeHead staying;
    // The new lines are taken in shown order, that is at random: fetch ahead, as filling does.
    auto takeNext = [&] {
      if (next + 2 * kAhead < records.size()) {
        PrefetchMemory(&made[records[next + 2 * kAhead].index]);
      }
      if (next + kAhead < records.size()) {
        PrefetchMemory(made[records[next + kAhead].index].get());
        names.Prefetch(records[next + kAhead].hash);
      }
      const FillRecord& record = records[next++];
      EntryPtr entry = std::move(made[record.index]);
      names.Insert(entry.get(), record.hash);
      append({record.key, std::move(entry)});
      if (next < records.size()) comingIn.Set(records[next].key, lines[records[next].index]);
    };
    if (!records.empty()) comingIn.Set(records[0].key, lines[records[0].index]);
    for (Block& block : blocks) {
      for (Slot& slot : block) {
        if (slot.entry->sameHash == &leavingMark) continue;
        if (next < records.size()) {
          // Lines of the same bytes keep the old one first, as adding one would.
          staying.Set(slot.key, slot.Line());
          while (next < records.size() && MergeOrder(comingIn, staying) < 0) takeNext();
        }
        append(std::move(slot));
      }
    }
    while (next < records.size()) takeNext();
    blocks = std::move(merged);
    count = 0;
    for (const Block& block : blocks) count += static_cast<int>(block.size());
    Reindex();
  } catch (...) {
    ClearContent();
    throw;
  }
}

void ShownList::Assign(const StringList& lines) {
  impl_->Reset([&] {
    impl_->ClearContent();
    try {
      impl_->Fill(lines);
    } catch (...) {
      impl_->ClearContent();  // not a part of the lines
      throw;
    }
  });
}

void ShownList::Impl::Fill(const StringList& lines) {
  // Sort records, then make the entries in shown order, so that they lie in memory as they are
  // walked. The name hashes are taken in the same pass over the lines as the keys.
  std::vector<FillRecord> sorted;
  sorted.reserve(lines.size());
  std::size_t named = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto hash = NameIndex::HashOf(lines[i]);
    sorted.push_back({KeyWords::Of(lines[i]), static_cast<std::uint32_t>(i), hash.value_or(0)});
    if (hash) ++named;
  }
  SortRecords(sorted, lines);

  names.Reserve(named);
  blocks.reserve((sorted.size() + kBlockFill - 1) / kBlockFill);
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (i + 2 * kAhead < sorted.size()) PrefetchMemory(&lines[sorted[i + 2 * kAhead].index]);
    if (i + kAhead < sorted.size()) {
      PrefetchMemory(lines[sorted[i + kAhead].index].data());
      if (sorted[i + kAhead].hash != 0) names.Prefetch(sorted[i + kAhead].hash);
    }
    if (i % kBlockFill == 0) {
      blocks.emplace_back();
      blocks.back().reserve(std::min(kBlockFill, sorted.size() - i));
    }
    EntryPtr entry = MakeEntry(lines[sorted[i].index]);
    if (sorted[i].hash != 0) names.Insert(entry.get(), sorted[i].hash);
    blocks.back().push_back({sorted[i].key, std::move(entry)});
  }
  count = static_cast<int>(sorted.size());
  Reindex();
}

StringList ShownList::Lines() const {
  StringList lines;
  lines.reserve(static_cast<std::size_t>(impl_->count));
  for (const Block& block : impl_->blocks) {
    for (const Slot& slot : block) lines.emplace_back(slot.Line());
  }
  return lines;
}

int ShownList::FindPairName(std::string_view name) const {
  const std::string folded = FoldCase(name);
  std::optional<std::string_view> first;
  KeyWords firstKey;
  impl_->names.ForEachOfHash(HashFoldedName(folded), [&](const Entry& entry) {
    const std::string_view line = entry.Line();
    const std::string_view lineName = *NameOf(line);
    if (lineName != name && FoldCase(lineName) != folded) return;
    const KeyWords key = KeyWords::Of(line);
    if (!first || Order(key, line, firstKey, *first) < 0) {
      first = line;
      firstKey = key;
    }
  });
  // The first line of the same bytes, in shown order.
  return first ? impl_->RowOf(impl_->PlaceFor(firstKey, *first, false)) : -1;
}

void ShownList::SetObserver(ShownListObserver* observer) { impl_->observer = observer; }

}  // namespace ostrel
