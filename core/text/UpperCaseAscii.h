#pragma once

#include <string>
#include <string_view>

namespace ostrel {

// Replaces every byte from 'a' to 'z' by its capital; every other byte, letters beyond ASCII
// included, stays as it is.
std::string UpperCaseAscii(std::string_view text);
void UpperCaseAsciiInPlace(std::string& text);

}  // namespace ostrel
