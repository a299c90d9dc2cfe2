#pragma once

#include <string>
#include <vector>

#include "core/config/NamedDataSets.h"
#include "core/regfile/RegFileBuild.h"
#include "core/registry/RegistryAccessor.h"

namespace ostrel {

// The registration files of the stored configuration, built as the window's "Save As" builds
// them. Loading throws RegistryReadError.

// The file of one data set, as loaded from the registry.
RegFile DataSetFile(RegistryStore& store, const NamedDataSet& set);

// One file with the product key and its proxy value, then each data set's section.
RegFile WholeConfigurationFile(RegistryStore& store);

// Why a registration file cannot carry a stored name of the data set back to the same name, for
// each such name, as NameRefusal says it (a control character, "=", longer than the Windows
// registry takes, as an older version or another program may have stored it); empty when it
// carries every one. Throws RegistryReadError when the data set cannot be read.
std::vector<std::string> StoredNameRefusals(RegistryStore& store, const NamedDataSet& set);

// Puts the line [-KEY] before the section of each data set's key, so that whoever imports the
// file, ostrel-config or the registry editor, empties the key before filling it: the file then
// states each data set's whole content. The product key's section gets none: its proxy value
// is always written, and deleting the product key would take whatever else ostrel keeps there.
void ReplaceDataSets(RegFile& file);

}  // namespace ostrel
