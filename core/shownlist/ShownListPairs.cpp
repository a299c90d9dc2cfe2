/*
 * Reads and changes NAME=VALUE lines of a shown list, looking up the name's row first; a negative
 * row means no such line.
 */
#include "core/shownlist/ShownListPairs.h"

#include "core/pairs/PairOps.h"
#include "core/shownlist/ShownList.h"

namespace ostrel {

int IndexOfPairName(const ShownList& list, std::string_view name) {
  return list.FindPairName(name);
}

std::string PairValue(const ShownList& list, std::string_view name) {
  const int i = IndexOfPairName(list, name);
  return i < 0 ? std::string() : PairValueOfLine(list.Line(i));
}

void SetPairValue(ShownList& list, std::string_view name, std::string_view value) {
  const int i = IndexOfPairName(list, name);
  // An empty value means removal, and changes nothing when the name has no line.
  if (value.empty()) {
    if (i >= 0) list.Remove(i);
    return;
  }
  if (i >= 0) {
    list.Replace(i, MakePairLine(name, value));
  } else {
    list.Add(MakePairLine(name, value));
  }
}

}  // namespace ostrel
