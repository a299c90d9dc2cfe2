#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace ostrel {

// The text the default error handler shows for `message`: the message itself, with a "."
// appended when its last character has a higher code (as an unsigned byte) than ".".
std::string DefaultErrorText(std::string_view message);

// The text the default error handler shows for `failure`: DefaultErrorText of its message, and
// for a failure whose cause the system named (a FileError with a reason) a CR and that reason.
std::string DefaultErrorText(const std::exception& failure);

}  // namespace ostrel
