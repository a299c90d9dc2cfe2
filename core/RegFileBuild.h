#pragma once

#include <string_view>

#include "core/MessageDialog.h"
#include "core/StringList.h"

namespace ostrel {

class ShownList;

// The lines of a REGEDIT4 registration file holding one section, [HKEY_LOCAL_MACHINE<keyPath>],
// with one "NAME"="VALUE" entry per line of `lines`, in their order. Backslashes are doubled and
// double quotes written as \". A line with no name before its "=" is shown through `dialog` as
// "Malformatted String:" + its text so escaped, and still written.
StringList BuildRegFile(std::string_view keyPath, const ShownList& lines, MessageDialog& dialog);

}  // namespace ostrel
