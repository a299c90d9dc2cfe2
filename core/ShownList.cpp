/*
 * Keeps lines sorted with letter case ignored and tells one optional observer before and after
 * each change. Single-line changes go through Insert and Erase, which report the row; Clear and
 * Assign report one reset for the whole list. A replacement is a removal followed by an insertion,
 * so its row can change.
 */
#include "core/ShownList.h"

#include <algorithm>
#include <vector>

#include "core/PairOps.h"
#include "core/TextCompare.h"

namespace ostrel {

namespace {

bool ShownBefore(const std::string& a, const std::string& b) {
  const int c = CompareTextIgnoreCase(a, b);
  // Lines that differ only in case fall back to byte order: "A" comes before "a", whichever was
  // added first.
  return c != 0 ? c < 0 : a < b;
}

}  // namespace

struct ShownList::Impl {
  std::vector<std::string> lines;
  ShownListObserver* observer = nullptr;

  void Reset(const auto& change) {
    if (observer != nullptr) observer->ShownListAboutToReset();
    change();
    if (observer != nullptr) observer->ShownListReset();
  }

  int Insert(std::string line) {
    // The row is announced before the insertion, so the observer must not change the lines during
    // that call: `at` would no longer be valid.
    const auto at = std::upper_bound(lines.begin(), lines.end(), line, ShownBefore);
    const int row = static_cast<int>(at - lines.begin());
    if (observer != nullptr) observer->ShownListAboutToInsert(row);
    lines.insert(at, std::move(line));
    if (observer != nullptr) observer->ShownListInserted(row);
    return row;
  }

  void Erase(int row) {
    if (observer != nullptr) observer->ShownListAboutToRemove(row);
    lines.erase(lines.begin() + row);
    if (observer != nullptr) observer->ShownListRemoved(row);
  }
};

ShownList::ShownList() : impl_(std::make_unique<Impl>()) {}
ShownList::~ShownList() = default;

int ShownList::Count() const { return static_cast<int>(impl_->lines.size()); }

const std::string& ShownList::Line(int row) const {
  return impl_->lines[static_cast<std::size_t>(row)];
}

int ShownList::Add(std::string_view line) { return impl_->Insert(std::string(line)); }

void ShownList::Remove(int row) { impl_->Erase(row); }

int ShownList::Replace(int row, std::string_view line) {
  // Copied first, because `line` may point into the very row that Erase destroys.
  std::string copy(line);
  impl_->Erase(row);
  return impl_->Insert(std::move(copy));
}

void ShownList::Clear() {
  impl_->Reset([&] { impl_->lines.clear(); });
}

void ShownList::Assign(const StringList& lines) {
  impl_->Reset([&] {
    impl_->lines = lines;
    std::stable_sort(impl_->lines.begin(), impl_->lines.end(), ShownBefore);
  });
}

StringList ShownList::Lines() const { return impl_->lines; }

int ShownList::FindPairName(std::string_view name) const {
  return IndexOfPairName(impl_->lines, name);
}

void ShownList::SetObserver(ShownListObserver* observer) { impl_->observer = observer; }

}  // namespace ostrel
