#pragma once

#include <string>
#include <string_view>

#include "core/pairs/StringList.h"

namespace ostrel {

// Writes `lines` to `path`, each followed by CR LF. An existing file is replaced only once the
// new content is complete, so a failed write leaves it as it was. Throws FileError
// "Cannot create file %s" or "Stream write error", with the system's reason in its Reason().
void WriteTextFileLines(const std::string& path, const StringList& lines);

// Writes `bytes` to `path` as they are, replacing what is there as WriteTextFileLines does.
void WriteFileBytes(const std::string& path, std::string_view bytes);

}  // namespace ostrel
