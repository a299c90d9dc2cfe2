#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/shownlist/ShownList.h"

namespace ostrel {

// Type-ahead in the shown list, as a standard list does it, the same in every front-end:
// characters typed in quick succession select the first line that begins with them, letter case
// ignored; a pause of kPause or more starts a new search; typing one character again and again
// steps through the lines that begin with it. A new search, or a step, starts at the line after
// the selected one and comes round to the top. The front-end passes the time of each key; this
// class reads no clock.
class TypeAhead {
 public:
  static constexpr std::chrono::milliseconds kPause{1000};

  // The row to select after the character `typed` (one character, in the program's text) was
  // typed at `time` (any steady count of milliseconds) while `selected` was the selected row
  // (-1 for none); -1 when no line begins with what was typed, so the selection stays.
  int Type(const ShownList& list, std::string_view typed, int selected,
           std::chrono::milliseconds time);

  // What the current search looks for.
  const std::string& Typed() const { return typed_; }

  // Forgets what was typed: the next character starts a new search.
  void Reset();

 private:
  std::string typed_;
  std::string first_;          // the first character of the search
  bool oneCharacter_ = false;  // every character of the search is the first one
  std::optional<std::chrono::milliseconds> last_;
};

}  // namespace ostrel
