#pragma once

#include <cstddef>
#include <string_view>

namespace ostrel {

// How much of a line the list shows: the beginning of a line of any length, so that a line of
// hundreds of megabytes, which no list can lay out, is still seen. The line itself stays whole.
inline constexpr std::size_t kShownLineBytes = 4096;

// `line` when it has at most kShownLineBytes bytes, else its first bytes up to that many, ended
// before a UTF-8 character that would be cut.
std::string_view ShownLineText(std::string_view line);

}  // namespace ostrel
