/*
 * Forwards the list's calls to the Impl, which holds the sorted blocks of slots, the name index,
 * the line count and the observer. A row is turned into a block and an offset to reach its slot;
 * new text is first made into a slot, which Insert places, returning its row. Clear and
 * SwapContent wrap their change in a reset.
 */
#include "core/shownlist/ShownList.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/shownlist/ShownListImpl.h"
#include "core/text/FoldedNameGroups.h"
#include "core/text/TextCompare.h"

namespace ostrel {

using namespace shown_list;

ShownList::ShownList() : impl_(std::make_unique<Impl>()) {}
ShownList::~ShownList() = default;

int ShownList::Count() const { return impl_->count; }

std::string_view ShownList::Line(int row) const {
  impl_->CheckRow(row);
  // Locate needs a row within the list; CheckRow has thrown for others.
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

void ShownList::SwapContent(ShownList& other) {
  ShownListObserver* const mine = impl_->observer;
  ShownListObserver* const theirs = other.impl_->observer;
  // When both are one list, its observer must hear a single reset, not two.
  const bool same = &other == this;
  if (mine != nullptr) mine->ShownListAboutToReset();
  if (!same && theirs != nullptr) theirs->ShownListAboutToReset();
  std::swap(impl_, other.impl_);
  // The swap carried the observers along inside the Impls, so each goes back to its own list
  // before it is told.
  impl_->observer = mine;
  other.impl_->observer = theirs;
  if (mine != nullptr) mine->ShownListReset();
  if (!same && theirs != nullptr) theirs->ShownListReset();
}

StringList ShownList::Lines() const {
  StringList lines;
  lines.reserve(static_cast<std::size_t>(impl_->count));
  for (const Block& block : impl_->blocks) {
    for (const Slot& slot : block) lines.emplace_back(slot.Line());
  }
  return lines;
}

std::vector<std::string_view> ShownList::LineViews() const {
  std::vector<std::string_view> lines;
  lines.reserve(static_cast<std::size_t>(impl_->count));
  for (const Block& block : impl_->blocks) {
    for (const Slot& slot : block) lines.push_back(slot.Line());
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
    // Different names can share a hash, so the text decides; identical bytes skip the folding.
    if (lineName != name && FoldCase(lineName) != folded) return;
    const KeyWords key = KeyWords::Of(line);
    // Entries are not assumed to come in shown order, so the smallest is kept: for "a" with "a=2"
    // and "A=1", "A=1" wins.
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
