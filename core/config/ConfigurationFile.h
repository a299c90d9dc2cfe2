#pragma once

#include <functional>
#include <string>

#include "core/config/NamedDataSets.h"
#include "core/regfile/RegFileBuild.h"
#include "core/registry/RegistryAccessor.h"

namespace ostrel {

// The registration files of the stored configuration, built as the window's "Save As" builds
// them. Loading throws RegistryReadError.
//
// As each data set loads, `refused` is told why a registration file cannot carry a stored name
// of it back to the same name, for each such name, as NameRefusal says it (a control character,
// "=", longer than the Windows registry takes, as an older version or another program may have
// stored it), in the registry's order: a file built with any is not to be written.
using StoredNameRefused = std::function<void(const NamedDataSet& set, const std::string& why)>;

// The file of one data set, as loaded from the registry.
RegFile DataSetFile(RegistryStore& store, const NamedDataSet& set,
                    const StoredNameRefused& refused);

// One file with the product key and its proxy value, then each data set's section.
RegFile WholeConfigurationFile(RegistryStore& store, const StoredNameRefused& refused);

// Puts the line [-KEY] before the section of each data set's key, so that whoever imports the
// file, ostrel-config or the registry editor, empties the key before filling it: the file then
// states each data set's whole content. The product key's section gets none: its proxy value
// is always written, and deleting the product key would take whatever else ostrel keeps there.
void ReplaceDataSets(RegFile& file);

}  // namespace ostrel
