/*
 * Tells which value types are read as text and cuts their data at the first zero byte.
 */
#include "core/registry/RegistryStringValue.h"

#include "core/registry/RegistryAccessor.h"

namespace ostrel {

bool IsStringValueType(std::uint32_t type) {
  return type == RegType::String || type == RegType::ExpandString;
}

std::string StringValueText(std::string data) {
  data.resize(StringValueText(std::string_view(data)).size());
  return data;
}

// Without a zero byte find gives npos, and substr keeps all the data.
std::string_view StringValueText(std::string_view data) { return data.substr(0, data.find('\0')); }

}  // namespace ostrel
