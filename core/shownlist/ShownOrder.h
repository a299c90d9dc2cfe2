#pragma once

#include "core/pairs/StringList.h"

namespace ostrel {

// Puts `lines` in the order a ShownList filled with them shows them, without making the list:
// for whoever only reads the lines in that order, as a registration file is written.
void PutInShownOrder(StringList& lines);

}  // namespace ostrel
