#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

// The names that each way of setting a pair takes:
// - the window's "Add to List" takes any name but the empty one (kAddWithoutNameText);
// - the command line's set takes the same, and no name that NameRefusal refuses;
// - the window's Load From takes every name the file holds, as it holds it;
// - the command line's import and diff refuse a file whose data sets' lines hold a name that
//   NameRefusal refuses, whole (ImportPlan::refusedNames).

// The warning for an empty name, in the window and on the command line alike.
inline constexpr const char* kAddWithoutNameText = "Cannot add value without name.";

// Whether "Add to List" and set take `name`: any name but the empty one.
bool CanAddName(std::string_view name);

// Why `name` cannot be stored so that it moves to Windows and back, or nullopt when it can: the
// registry would store a name with "=" or a control character, but no registration file can
// carry it, and the Windows registry takes no longer name. The text shows the name as
// VisibleText does.
std::optional<std::string> NameRefusal(std::string_view name);

}  // namespace ostrel
