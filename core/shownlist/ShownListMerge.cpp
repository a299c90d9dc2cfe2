#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/shownlist/ShownListImpl.h"
#include "core/shownlist/ShownListSort.h"
#include "core/text/FoldedNameGroups.h"
#include "core/text/PrefetchMemory.h"
#include "core/text/TextCompare.h"

// SetPairValues: many settings applied in one pass, the lines they bring sorted once and merged
// with the lines that stay.

namespace ostrel {

using namespace shown_list;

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

// The entries of the list that SetPairValues takes out: each is freed at once, so that the lines
// coming in take its memory, and its slot is known by the entry's address alone until the merge
// passes it.
class LeavingEntries {
 public:
  std::size_t Size() const { return size_; }

  // Room for one more, so that Add cannot fail.
  void Reserve() {
    if (2 * (size_ + 1) <= slots_.size()) return;
    const std::vector<const Entry*> held = std::exchange(
        slots_, std::vector<const Entry*>(std::max<std::size_t>(16, 2 * slots_.size()), nullptr));
    for (const Entry* entry : held) {
      if (entry != nullptr) slots_[Free(entry)] = entry;
    }
  }

  // Takes `entry`, no longer in the name index, out of the list's memory.
  void Add(Entry* entry) {
    slots_[Free(entry)] = entry;
    ++size_;
    EntryRelease()(entry);
  }

  // Whether `slot` held an entry taken out; its pointer is then let go, the entry being freed.
  bool LetGo(Slot& slot) const {
    if (size_ == 0) return false;
    for (std::size_t i = Home(slot.entry.get());; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i] == nullptr) return false;
      if (slots_[i] == slot.entry.get()) {
        static_cast<void>(slot.entry.release());
        return true;
      }
    }
  }

 private:
  std::size_t Home(const Entry* entry) const {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(entry));
    return static_cast<std::size_t>((bits * UINT64_C(0x9E3779B97F4A7C15)) >> 32) &
           (slots_.size() - 1);
  }
  std::size_t Free(const Entry* entry) const {
    std::size_t i = Home(entry);
    while (slots_[i] != nullptr) i = (i + 1) & (slots_.size() - 1);
    return i;
  }

  std::vector<const Entry*> slots_;
  std::size_t size_ = 0;
};

// Marks a line coming in that a later setting replaced or removed.
constexpr std::uint32_t kDropped = UINT32_MAX;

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
    if (settings.Removes(i) && settings.Name(i).find('=') != std::string_view::npos) continue;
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
  std::vector<EntryPtr> made;           // coming in, in the order of their settings
  std::vector<std::string_view> lines;  // their lines
  std::vector<FillRecord> records;      // of made[i]; kDropped for a line dropped again
  made.reserve(settings.Size());
  lines.reserve(settings.Size());
  records.reserve(settings.Size());
  struct Member {
    Entry* existing;  // or nullptr for lines[added]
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
  LeavingEntries leaving;
  // After a failure: the slots of the entries taken out let them go before the list is cleared.
  auto clearContent = [&] {
    for (Block& block : blocks) {
      for (Slot& slot : block) leaving.LetGo(slot);
    }
    ClearContent();
  };
  std::uint32_t hash = 0;  // of the group at work
  auto drop = [&](const Member& m) {
    if (m.existing != nullptr) {
      leaving.Reserve();
      names.Erase(m.existing, hash);
      leaving.Add(m.existing);
    } else {
      records[m.added].index = kDropped;
    }
  };
  try {
    const std::vector<FoldedNameGroups::Group>& all = groups.All();
    for (std::size_t g = 0; g < all.size(); ++g) {
      // Each group's slot in the index is asked for, then its first entry and the byte past the
      // group's name in its line, some groups ahead: the name check below reads both.
      if (g + 2 * kAhead < all.size()) names.Prefetch(all[g + 2 * kAhead].hash);
      if (g + kAhead < all.size()) {
        if (const Entry* ahead = names.FirstOfHash(all[g + kAhead].hash)) {
          PrefetchMemory(ahead);
          // By address alone: the entry's size is not read until it has come.
          const std::uintptr_t nameEnd = reinterpret_cast<std::uintptr_t>(ahead) + sizeof(Entry) +
                                         nameOf(all[g + kAhead].firstItem).size();
          PrefetchMemory(reinterpret_cast<const void*>(nameEnd));
        }
      }
      const FoldedNameGroups::Group& group = all[g];
      members.clear();
      hash = group.hash;
      const std::string_view name = nameOf(group.firstItem);
      std::string folded;
      names.ForEachOfHash(group.hash, [&](Entry& entry) {
        // `name` holds no "=": a line that goes on with "=" after it has that very name.
        const std::string_view line = entry.Line();
        const bool sameName =
            line.size() > name.size() && line[name.size()] == '=' && line.starts_with(name);
        if (!sameName) {
          if (folded.empty()) folded = FoldCase(name);
          if (FoldCase(*NameOf(line)) != folded) return;
        }
        members.push_back({&entry, 0, std::nullopt});
      });
      for (std::uint32_t i = group.firstItem; i != FoldedNameGroups::kNone; i = groups.Next(i)) {
        const std::string_view settingName = settings.Name(i);
        const std::string_view value = settings.Value(i);
        const bool addsOnly = settingName.find('=') != std::string_view::npos;
        if (settings.Removes(i)) {
          if (!members.empty()) {
            const auto at = first();
            drop(*at);
            members.erase(at);
          }
          continue;
        }
        EntryPtr entry = MakePairEntry(settingName, value);
        records.push_back(
            {KeyWords::Of(entry->Line()), static_cast<std::uint32_t>(made.size()), group.hash});
        lines.push_back(entry->Line());
        made.push_back(std::move(entry));
        const Member added{nullptr, made.size() - 1, records.back().key};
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
    clearContent();
    throw;
  }

  // The new lines in shown order, then merged with the lines that stay.
  std::erase_if(records, [](const FillRecord& record) { return record.index == kDropped; });
  if (records.empty() && leaving.Size() == 0) return;
  // From here on the old blocks are taken apart: a failure leaves an empty list.
  try {
    groups = FoldedNameGroups(0);  // its memory serves the merge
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
    // Whether the new line `at` comes before the staying line; lines of the same bytes keep the
    // old one first, as adding one would.
    MergeHead probe;
    auto before = [&](std::size_t at) {
      probe.Set(records[at].key, lines[records[at].index]);
      return MergeOrder(probe, staying) < 0;
    };
    for (Block& block : blocks) {
      for (Slot& slot : block) {
        if (leaving.LetGo(slot)) continue;
        if (next < records.size()) {
          staying.Set(slot.key, slot.Line());
          if (MergeOrder(comingIn, staying) < 0) {
            // New lines come in runs (a vendor's numbered entries): the run's end is found by
            // steps that double, then halving, each a comparison, instead of one per line.
            std::size_t low = next + 1;  // lines before `low` come before the staying line
            std::size_t high = low;      // and the line at `high`, when asked, does not
            for (std::size_t step = 1; high < records.size() && before(high); step *= 2) {
              low = high + 1;
              high = low + step;
            }
            high = std::min(high, records.size());
            while (low < high) {
              const std::size_t middle = low + (high - low) / 2;
              if (before(middle)) {
                low = middle + 1;
              } else {
                high = middle;
              }
            }
            while (next < low) takeNext();
          }
        }
        append(std::move(slot));
      }
      block = Block();  // its memory serves the merged blocks
    }
    while (next < records.size()) takeNext();
    // Every entry taken out has been let go; the lines coming in may have taken their addresses.
    leaving = LeavingEntries();
    blocks = std::move(merged);
    count = 0;
    for (const Block& block : blocks) count += static_cast<int>(block.size());
    Reindex();
  } catch (...) {
    clearContent();
    throw;
  }
}

}  // namespace ostrel
