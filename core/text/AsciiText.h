#pragma once

#include <string_view>

namespace ostrel {

// Whether every byte of `text` is ASCII (below 0x80); eight bytes at a time.
bool IsAscii(std::string_view text);

}  // namespace ostrel
