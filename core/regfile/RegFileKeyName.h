#pragma once

#include <optional>
#include <string_view>

namespace ostrel {

// A key's name as the registry editor reads it from a section line: the full name of a root key
// (letter case ignored; it knows no short names such as HKLM), then "\" and the path below it.
// Backslashes at the end of the path are passed over; blanks are part of the name.
struct RegFileKeyName {
  std::string_view root;
  std::string_view path;  // without the "\" after the root; empty for the root key itself
};

// `name` read as above; nullopt when it does not begin with a root key's full name.
std::optional<RegFileKeyName> ReadRegFileKeyName(std::string_view name);

}  // namespace ostrel
