#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace ostrel {

// The program's own strings (UTF-8 on every platform) as Qt holds them,
// and back: every text that passes between the windows and the core goes through these.
QString ToQt(std::string_view text);
std::string FromQt(const QString& text);

}  // namespace ostrel
