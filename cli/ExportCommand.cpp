// export: a registration file written as the window's "Save As" writes it.

#include "cli/CommandLine.h"
#include "cli/ConfigCommands.h"
#include "cli/ExitStatus.h"
#include "core/config/ConfigurationFile.h"
#include "core/errors/ConfigError.h"
#include "core/errors/FailureReason.h"

namespace ostrel::cli {

int ExportCommand(CommandContext& context, const NamedDataSet* set,
                  const std::optional<std::string>& file, bool replace) {
  const bool toOutput = !file || *file == "-";
  // The file's bytes would reach the terminal as they are: text in UTF-16 can make any byte,
  // the terminal's own commands included.
  if (toOutput && context.streams.outIsTerminal) {
    context.streams.err << kProgramNote
                        << "export writes a registration file, which is not shown on a "
                           "terminal: name a FILE, or send standard output into a file or a pipe\n";
    return kExitFailure;
  }
  // Every stored line is written so that it reads back the same, or nothing is exported: each
  // name that no registration file carries back to the same name is named on standard error.
  bool everyNameExports = true;
  const auto refused = [&](const NamedDataSet& each, const std::string& why) {
    context.streams.err << kProgramNote << "cannot export " << each.name << ": " << why << '\n';
    everyNameExports = false;
  };
  RegFile built = set != nullptr ? DataSetFile(context.store, *set, refused)
                                 : WholeConfigurationFile(context.store, refused);
  if (!everyNameExports) return kExitFailure;
  for (const std::string& malformed : built.malformed) context.messages.Print(malformed);
  if (replace) ReplaceDataSets(built);
  if (!toOutput) {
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
