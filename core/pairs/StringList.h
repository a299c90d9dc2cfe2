#pragma once

#include <string>
#include <vector>

namespace ostrel {

// A plain list of text lines: new lines go to the end, duplicates are kept, nothing is sorted.
// Text is 8-bit: UTF-8 on Linux, the ANSI code page on Windows.
using StringList = std::vector<std::string>;

}  // namespace ostrel
