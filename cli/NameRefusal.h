#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrel::cli {

// Why the command line refuses `name` (BreachOfNameRule), as the note that says so, or nullopt
// when it takes it: "refused a name of N characters: ..." or "refused the name "X": ...".
std::optional<std::string> NameRefusal(std::string_view name);

}  // namespace ostrel::cli
