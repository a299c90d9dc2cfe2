#include "core/config/NameRules.h"

#include "core/text/VisibleText.h"

namespace ostrel {

bool CanAddName(std::string_view name) { return !name.empty(); }

namespace {

// Printable ASCII, which holds no control character: most names are, and need no closer look.
bool IsPrintableAscii(std::string_view text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> NameRefusal(std::string_view name) {
  // No character takes less than a byte.
  const std::size_t length =
      name.size() <= kLongestRegistryName ? name.size() : RegistryNameLength(name);
  if (length > kLongestRegistryName) {
    return "refused a name of " + std::to_string(length) +
           " characters: the Windows registry takes at most " +
           std::to_string(kLongestRegistryName);
  }
  const auto refused = [name](const char* why) {
    return "refused the name \"" + VisibleText(name) + "\": " + why;
  };
  if (name.find('=') != std::string_view::npos) return refused("a name cannot hold \"=\"");
  if (!IsPrintableAscii(name) && HasControlCharacter(name)) {
    return refused("a name cannot hold a control character");
  }
  return std::nullopt;
}

}  // namespace ostrel
