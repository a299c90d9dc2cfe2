#pragma once

#include <string>
#include <vector>

namespace ostrel {

// A plain list of text lines: new lines go to the end, duplicates are kept, nothing is sorted.
// Text is UTF-8 on every platform.
using StringList = std::vector<std::string>;

}  // namespace ostrel
