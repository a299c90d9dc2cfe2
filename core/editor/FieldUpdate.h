#pragma once

#include <optional>
#include <string>

namespace ostrel {

// What a handler of the main window puts into the Name and Value fields, and where the keyboard
// focus goes. A field left at nullopt keeps its text.
struct FieldUpdate {
  std::optional<std::string> name;
  std::optional<std::string> value;
  // Put the keyboard focus into the Name field.
  bool focusName = false;

  bool operator==(const FieldUpdate&) const = default;
};

}  // namespace ostrel
