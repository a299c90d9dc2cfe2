// export: a registration file written as the window's "Save As" writes it.

#include <algorithm>
#include <array>

#include "cli/ConfigCommands.h"
#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/NameRefusal.h"
#include "cli/StoredDataSet.h"
#include "core/errors/ConfigError.h"
#include "core/errors/FailureReason.h"
#include "core/pairs/DataSets.h"
#include "core/regfile/RegFileBuild.h"
#include "core/registry/RegistryStringValue.h"
#include "core/shownlist/ShownList.h"

namespace ostrel::cli {

namespace {

// Loads the data set as LoadDataSet does, and makes sure that the file can carry every stored
// line back to the same name: a name that `set` refuses (a control character, "=", longer than
// the Windows registry takes), as an older version or another program may have stored it, is
// named on standard error, and nothing is exported.
bool LoadDataSetToExport(CommandContext& context, const NamedDataSet& set, ShownList& shown) {
  if (!LoadDataSet(context, set, shown)) return false;
  const std::unique_ptr<RegistryAccessor> accessor =
      context.store.Open(RegistryRoot::LocalMachine, AccessMode::Read);
  if (!accessor->OpenKeyReadOnly(set.keyPath)) return true;
  bool carried = true;
  std::vector<std::string> unread;
  accessor->ReadValues(IsStringValueType, [&](const ValueView& value) {
    if (const std::optional<std::string> refusal = NameRefusal(value.name)) {
      context.streams.err << kProgramNote << "cannot export " << set.name << ": " << *refusal
                          << '\n';
      carried = false;
    }
  }, unread);
  return carried;
}

// The file of "Save As" for one data set; nullopt when it cannot be loaded.
std::optional<RegFile> DataSetFile(CommandContext& context, const NamedDataSet& set) {
  ShownList shown;
  if (!LoadDataSetToExport(context, set, shown)) return std::nullopt;
  return BuildRegFile(set.keyPath, shown, context.messages);
}

// One file with the product key and its proxy value, then each data set's section.
std::optional<RegFile> WholeConfigurationFile(CommandContext& context) {
  const std::optional<std::string> proxy = LoadProxy(context);
  if (!proxy) return std::nullopt;
  std::array<ShownList, kDataSetCount> dataSets;
  for (int i = 0; i < kDataSetCount; ++i) {
    if (!LoadDataSetToExport(context, DataSetAt(i), dataSets[static_cast<std::size_t>(i)])) {
      return std::nullopt;
    }
  }
  std::string productKey = kProductKeyPath;
  while (productKey.ends_with('\\')) productKey.pop_back();
  const StringList proxyLines{"proxy=" + *proxy};
  std::vector<RegFileSection> sections{SectionOf(productKey, proxyLines)};
  for (int i = 0; i < kDataSetCount; ++i) {
    sections.push_back(SectionOf(DataSetAt(i).keyPath, dataSets[static_cast<std::size_t>(i)]));
  }
  return BuildRegFile(sections, context.messages);
}

// Puts the line [-KEY] before the section of each data set's key, so that whoever imports the
// file, ostrel-config or the registry editor, empties the key before filling it: the file then
// states each data set's whole content. The product key's section gets none: its proxy value
// is always written, and deleting the product key would take whatever else ostrel keeps there.
void ReplaceDataSets(RegFile& file) {
  for (int i = 0; i < kDataSetCount; ++i) {
    const std::string section = SectionName(DataSetAt(i).keyPath);
    const auto at = std::find(file.lines.begin(), file.lines.end(), "[" + section + "]");
    if (at != file.lines.end()) file.lines.insert(at, "[-" + section + "]");
  }
}

// The file's bytes as WriteRegFile writes them.
void WriteRegFileTo(std::ostream& out, const RegFile& file) {
  std::string bytes(FileStartBytes(file.encoding));
  for (const std::string& line : file.lines) {
    AppendInFileEncoding(bytes, line, file.encoding);
    AppendInFileEncoding(bytes, "\r\n", file.encoding);
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int ExportCommand(CommandContext& context, const NamedDataSet* set,
                  const std::optional<std::string>& file, bool replace) {
  std::optional<RegFile> built =
      set != nullptr ? DataSetFile(context, *set) : WholeConfigurationFile(context);
  if (!built) return kExitFailure;
  if (replace) ReplaceDataSets(*built);
  if (file && *file != "-") {
    try {
      WriteRegFile(*file, *built);
    } catch (const FileError& failure) {
      // The window's text, and on the next line why the file could not be written.
      throw FileError(WithReason(failure.what(), failure.Reason()));
    }
  } else {
    WriteRegFileTo(context.streams.out, *built);
  }
  return kExitSuccess;
}

}  // namespace ostrel::cli
