// export: a registration file written as the window's "Save As" writes it.

#include "cli/ConfigCommands.h"
#include "cli/ExitStatus.h"
#include "core/config/ConfigurationFile.h"
#include "core/errors/ConfigError.h"
#include "core/errors/FailureReason.h"

namespace ostrel::cli {

int ExportCommand(CommandContext& context, const NamedDataSet* set,
                  const std::optional<std::string>& file, bool replace) {
  RegFile built =
      set != nullptr ? DataSetFile(context.store, *set) : WholeConfigurationFile(context.store);
  for (const std::string& malformed : built.malformed) context.messages.Print(malformed);
  if (replace) ReplaceDataSets(built);
  if (file && *file != "-") {
    try {
      WriteRegFile(*file, built);
    } catch (const FileError& failure) {
      // The window's text, and on the next line why the file could not be written.
      throw FileError(WithReason(failure.what(), failure.Reason()));
    }
  } else {
    const std::string bytes = RegFileBytes(built);
    context.streams.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  return kExitSuccess;
}

}  // namespace ostrel::cli
