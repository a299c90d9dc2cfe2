#pragma once

#include <string>
#include <string_view>

namespace ostrel {

// The text the default error handler shows for `message`: the message itself, with a "."
// appended when its last character has a higher code (as an unsigned byte) than ".".
std::string DefaultErrorText(std::string_view message);

}  // namespace ostrel
