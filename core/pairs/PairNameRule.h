#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace ostrel {

// What a pair's name may be, wherever it comes from (typed on the command line, read from a
// registration file), so that it moves to Windows and back: the registry would store a name
// with "=" or a control character, but no registration file carries it back to the same name,
// and the Windows registry takes no longer name than kLongestValueName.

// The longest value name that the Windows registry takes, in UTF-16 code units.
inline constexpr std::size_t kLongestValueName = 16383;

// How many characters the Windows registry counts in `text` (UTF-16 code units); a byte that is
// no part of a character counts as one.
std::size_t RegistryNameLength(std::string_view text);

// Whether `text` holds a control character: C0, DEL, or C1 (U+0080 to U+009F).
bool HasControlCharacter(std::string_view text);

// How a name breaks the rule: too long (with its length), or holding "=" or a control character.
struct NameBreach {
  enum class Kind { TooLong, HoldsEquals, HoldsControl };
  Kind kind;
  std::size_t length = 0;  // RegistryNameLength of the name, for TooLong
};

// The first way in which `name` breaks the rule, or nullopt when it keeps it. The empty name,
// the key's default value, keeps it.
std::optional<NameBreach> BreachOfNameRule(std::string_view name);

}  // namespace ostrel
