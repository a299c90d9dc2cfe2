#include "core/config/NameRules.h"

#include "core/text/VisibleText.h"

namespace ostrel {

bool CanAddName(std::string_view name) { return !name.empty(); }

std::optional<std::string> NameRefusal(std::string_view name) {
  const std::size_t length = RegistryNameLength(name);
  if (length > kLongestRegistryName) {
    return "refused a name of " + std::to_string(length) +
           " characters: the Windows registry takes at most " +
           std::to_string(kLongestRegistryName);
  }
  const auto refused = [name](const char* why) {
    return "refused the name \"" + VisibleText(name) + "\": " + why;
  };
  if (name.find('=') != std::string_view::npos) return refused("a name cannot hold \"=\"");
  if (HasControlCharacter(name)) return refused("a name cannot hold a control character");
  return std::nullopt;
}

}  // namespace ostrel
