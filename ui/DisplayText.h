#pragma once

#include <QString>

#include <string_view>

namespace ostrel {

// A text of the program (UTF-8, a line break written as a single CR) as Qt shows it: CR, and
// CR LF, become a line break.
QString DisplayText(std::string_view text);

}  // namespace ostrel
