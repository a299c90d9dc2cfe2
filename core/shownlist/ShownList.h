#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/pairs/PairSettings.h"
#include "core/pairs/StringList.h"

namespace ostrel {

// Told about every change of a ShownList, before and after, so that a view can follow it.
class ShownListObserver {
 public:
  virtual void ShownListAboutToReset() = 0;
  virtual void ShownListReset() = 0;
  virtual void ShownListAboutToInsert(int row) = 0;
  virtual void ShownListInserted(int row) = 0;
  virtual void ShownListAboutToRemove(int row) = 0;
  virtual void ShownListRemoved(int row) = 0;

 protected:
  ~ShownListObserver() = default;
};

// The working copy of the visible data set, as the main window's list shows it: lines kept in
// ascending order of their whole text, letter case ignored (CompareTextIgnoreCase; lines that
// compare equal are ordered by their bytes). Built for a million lines: rows are reached, added
// and removed in logarithmic or near-constant time, names are found through an index of folded
// pair names, and filling sorts once.
class ShownList {
 public:
  ShownList();
  ~ShownList();
  ShownList(const ShownList&) = delete;
  ShownList& operator=(const ShownList&) = delete;

  int Count() const;
  bool Empty() const { return Count() == 0; }

  // The line at `row`, 0 <= row < Count(); it stays valid until that line is removed or replaced,
  // or the list is refilled or cleared. Rows outside the list throw std::out_of_range, here and
  // in Remove and Replace.
  std::string_view Line(int row) const;

  // Puts `line` in its sorted place and returns its row.
  int Add(std::string_view line);

  // Removes the line at `row`.
  void Remove(int row);

  // Replaces the line at `row` by `line`, which takes its own sorted place; returns that row.
  int Replace(int row, std::string_view line);

  // Removes every line.
  void Clear();

  // Replaces the whole content by copies of `lines`, sorted once.
  void Assign(const StringList& lines);

  // What SetPairValue(*this, name, value) for each setting in turn would make of the list, in
  // one pass: a later setting of a name wins, and a name is matched as IndexOfPairName matches
  // it, against the lines as the settings before it left them; an empty value added as kept sets
  // the line "NAME=" where SetPairValue would remove. Told as a reset.
  void SetPairValues(const PairSettings& settings);

  // Exchanges the lines of this list and `other` without copying any; each list keeps its
  // observer, and each is told as a reset. `other` may be this list: then only the reset is told.
  void SwapContent(ShownList& other);

  // Copies of the lines in the order shown.
  StringList Lines() const;

  // The lines in the order shown, each valid as Line's.
  std::vector<std::string_view> LineViews() const;

  // IndexOfPairName on this list: the row of the first line (in shown order) that has an "="
  // and whose name equals `name` with letter case ignored, or -1.
  int FindPairName(std::string_view name) const;

  // Type-ahead: the row of the first line at or after `from`, in shown order, that begins with
  // `prefix` with letter case ignored (BeginsWithIgnoreCase), coming round to the first such line
  // after the last; from outside the list, the first such line; -1 when no line begins with it.
  // So a search typed further stays on its line, and a search from the line after the selected
  // one steps to the next such line. Every line begins with the empty prefix. The lines that may
  // begin with `prefix` (those whose keys begin with its base letters) are found in logarithmic
  // time and only they are looked at.
  int FindPrefix(std::string_view prefix, int from = 0) const;

  // The observer told about every change from now on; nullptr for none. Not owned. Add and
  // Remove are told as one insertion or removal, Replace as a removal followed by an insertion
  // (at the row Replace returns), Assign, SetPairValues and Clear as a reset.
  void SetObserver(ShownListObserver* observer);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ostrel
