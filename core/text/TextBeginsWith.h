#pragma once

#include <string_view>

namespace ostrel {

// Whether `text` begins with `prefix` when letter case is ignored: some leading part of `text`
// is equal to `prefix` as SameTextIgnoreCase finds texts equal ("Straße" begins with "STRASS",
// "ZZZAPP" with "zz"). Every text begins with the empty text.
bool BeginsWithIgnoreCase(std::string_view text, std::string_view prefix);

}  // namespace ostrel
