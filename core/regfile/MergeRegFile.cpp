#include "core/regfile/MergeRegFile.h"

#include <string>

#include "core/pairs/PairSettings.h"
#include "core/regfile/RegFileReader.h"
#include "core/shownlist/ShownList.h"

namespace ostrel {

void MergeRegFile(const std::string& fileName, std::string_view keyPath, ShownList& list) {
  // The section's entries are kept until the file has been read to its end, so that a file that
  // fails halfway changes nothing.
  PairSettings settings;
  const std::string section = "HKEY_LOCAL_MACHINE" + std::string(keyPath);
  ReadRegFileSectionAt(fileName, section, [&settings](const RegFileEntry& entry) {
    settings.Add(entry.name, entry.value);
  });
  list.SetPairValues(settings);
}

}  // namespace ostrel
