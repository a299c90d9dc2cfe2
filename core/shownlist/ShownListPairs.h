#pragma once

#include <string>
#include <string_view>

namespace ostrel {

class ShownList;

// The pair operations of PairOps.h on the shown list: the same rules, except that SetPairValue
// sorts a new line into its place instead of appending it.
int IndexOfPairName(const ShownList& list, std::string_view name);
std::string PairValue(const ShownList& list, std::string_view name);
void SetPairValue(ShownList& list, std::string_view name, std::string_view value);

}  // namespace ostrel
