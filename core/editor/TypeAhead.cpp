#include "core/editor/TypeAhead.h"

#include "core/text/TextCompare.h"

namespace ostrel {

int TypeAhead::Type(const ShownList& list, std::string_view typed, int selected,
                    std::chrono::milliseconds time) {
  if (typed.empty()) return -1;
  // A clock that went back counts as a pause.
  const bool fresh = typed_.empty() || !last_ || time < *last_ || time - *last_ >= kPause;
  last_ = time;
  if (fresh) {
    typed_.assign(typed);
    first_.assign(typed);
    oneCharacter_ = true;
  } else {
    typed_.append(typed);
    oneCharacter_ = oneCharacter_ && SameTextIgnoreCase(typed, first_);
  }
  const int next = selected < 0 ? 0 : selected + 1;
  // One character, typed once or again and again: the next line that begins with it.
  if (oneCharacter_) return list.FindPrefix(first_, next);
  // More characters: the selected line while it still begins with them, else the next that does.
  return list.FindPrefix(typed_, selected < 0 ? 0 : selected);
}

void TypeAhead::Reset() {
  typed_.clear();
  first_.clear();
  oneCharacter_ = false;
  last_.reset();
}

}  // namespace ostrel
