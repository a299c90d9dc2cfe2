#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel {

// Whether a value of `type` is read as text: REG_SZ and REG_EXPAND_SZ (which is not expanded).
bool IsStringValueType(std::uint32_t type);

// A string value's text: its data up to the first zero byte; no data is the empty text.
std::string StringValueText(std::string data);
std::string_view StringValueText(std::string_view data);

}  // namespace ostrel
