/*
 * Loads data sets from the registry, puts their lines in shown order and builds registration files
 * from them. Both builders load through LinesForFile, which reports a refused name and goes on, so
 * the caller has to remember the refusals and decide about the finished file. ReplaceDataSets
 * works afterwards, on the built text alone.
 */
#include "core/config/ConfigurationFile.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/NameRules.h"
#include "core/config/StoredConfiguration.h"
#include "core/pairs/DataSets.h"
#include "core/registry/RegistryList.h"
#include "core/shownlist/ShownOrder.h"

namespace ostrel {

namespace {

// The data set's lines as the window shows them, in its order, its names looked at as they load.
StringList LinesForFile(RegistryStore& store, const NamedDataSet& set,
                        const StoredNameRefused& refused) {
  StringList lines;
  ReadRegistryList(store, RegistryRoot::LocalMachine, set.keyPath, lines, LineCase::Upper,
                   [&](std::string_view name) {
                     if (const std::optional<std::string> refusal = NameRefusal(name)) {
                       refused(set, *refusal);
                     }
                   });
  PutInShownOrder(lines);
  return lines;
}

}  // namespace

RegFile DataSetFile(RegistryStore& store, const NamedDataSet& set,
                    const StoredNameRefused& refused) {
  const StringList lines = LinesForFile(store, set, refused);
  return BuildRegFile({SectionOf(set.keyPath, lines)});
}

RegFile WholeConfigurationFile(RegistryStore& store, const StoredNameRefused& refused) {
  const std::string proxy = LoadProxy(store);
  std::array<StringList, kDataSetCount> dataSets;
  for (int i = 0; i < kDataSetCount; ++i) {
    dataSets[static_cast<std::size_t>(i)] = LinesForFile(store, DataSetAt(i), refused);
  }
  // Trailing backslashes are cut before the path becomes a section: "\A\B\" gives "\A\B".
  std::string productKey = kProductKeyPath;
  while (productKey.ends_with('\\')) productKey.pop_back();
  const StringList proxyLines{"proxy=" + proxy};
  std::vector<RegFileSection> sections{SectionOf(productKey, proxyLines)};
  for (int i = 0; i < kDataSetCount; ++i) {
    sections.push_back(SectionOf(DataSetAt(i).keyPath, dataSets[static_cast<std::size_t>(i)]));
  }
  return BuildRegFile(sections);
}

void ReplaceDataSets(RegFile& file) {
  for (int i = 0; i < kDataSetCount; ++i) {
    // A key's line follows a line's end: the file begins with its header.
    const std::string section = SectionName(DataSetAt(i).keyPath);
    // The line ends and brackets make this match a whole line, so [K] is not found inside [K\Sub].
    // A data set without a section is passed over.
    const std::size_t at = file.text.find("\r\n[" + section + "]\r\n");
    // Skipping the two characters CR LF puts the new line directly above the section: with a match
    // at 10 it goes in at 12. The section line itself stays, so a second call would add the
    // deletion line again.
    if (at != std::string::npos) file.text.insert(at + 2, "[-" + section + "]\r\n");
  }
}

}  // namespace ostrel
