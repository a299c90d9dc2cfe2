#pragma once

#include <string>
#include <string_view>

namespace ostrel {

class ShownList;

// Merges the section [HKEY_LOCAL_MACHINE<keyPath>] of the registration file `fileName` into
// `list`: each entry, decoded by the registration-file string rules, is set as SetPairValue
// sets it, in file order, in one pass over the list. Lines that no entry names stay exactly as
// they are. A file without the section merges nothing. A file that cannot be opened or read
// merges nothing either and throws FileError "Cannot open file %s" with the path, a CR and the
// system's reason.
void MergeRegFile(const std::string& fileName, std::string_view keyPath, ShownList& list);

}  // namespace ostrel
