#pragma once

#include <string>
#include <string_view>

#include "core/pairs/StringList.h"

namespace ostrel {

// Writes `bytes` to `path` as they are. An existing file is replaced only once the new content
// is complete, so a failed write leaves it as it was. Throws FileError "Cannot create file %s" or
// "Stream write error", with the system's reason in its Reason().
void WriteFileBytes(const std::string& path, std::string_view bytes);

// Writes `lines` to `path` in the same way, each followed by CR LF.
void WriteTextFileLines(const std::string& path, const StringList& lines);

}  // namespace ostrel
