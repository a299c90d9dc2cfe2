#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "core/pairs/StringList.h"

namespace ostrel {

class ShownList;

// A copy of a shown list taken without copying: what the list held when Start was called,
// kept as the lines added to and removed from it since then. The copy is made only when it is
// asked for, by undoing those edits on the list as it is now.
class EditsSinceCopy {
 public:
  // From now on the copy is the list as it is at this moment.
  void Start() {
    net_.clear();
    active_ = true;
  }
  // The copy is no longer wanted.
  void Stop() {
    net_.clear();
    active_ = false;
  }
  bool Active() const { return active_; }
  // Whether the list still holds exactly the copy.
  bool Unchanged() const { return net_.empty(); }

  // Tell every line put into the list and every line taken out of it while active.
  void Added(std::string_view line) { Count(line, 1); }
  void Removed(std::string_view line) { Count(line, -1); }

  // The copy: `list` with the edits since Start undone, in the list's order.
  StringList Undo(const ShownList& list) const;

 private:
  void Count(std::string_view line, long by);

  bool active_ = false;
  // Per line text, how many more times the list holds it than the copy does; never 0.
  std::unordered_map<std::string, long> net_;
};

}  // namespace ostrel
