/*
 * Tells the two string types from all others and cuts string data at its first NUL, if any.
 */
#include "core/RegistryStringValue.h"

#include "core/RegistryAccessor.h"

namespace ostrel {

bool IsStringValueType(std::uint32_t type) {
  return type == RegType::String || type == RegType::ExpandString;
}

std::string StringValueText(std::string data) {
  const auto end = data.find('\0');
  if (end != std::string::npos) data.resize(end);
  return data;
}

}  // namespace ostrel
