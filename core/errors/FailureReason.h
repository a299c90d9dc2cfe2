#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace ostrel {

// A registry message that names its cause: `message` exactly as it stands, then a CR and the
// reason, which the store's failure gives. Without a reason, `message` alone.
std::string WithReason(std::string message, std::string_view reason);
std::string WithReason(std::string message, const std::exception& failure);

}  // namespace ostrel
