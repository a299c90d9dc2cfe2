// export: a registration file written as the window's "Save As" writes it.

#include "cli/CommandLine.h"
#include "cli/ConfigCommands.h"
#include "cli/ExitStatus.h"
#include "core/config/ConfigurationFile.h"
#include "core/errors/ConfigError.h"
#include "core/errors/FailureReason.h"

namespace ostrel::cli {

namespace {

// Names, on standard error, each stored line of the data sets to export that no registration
// file carries back to the same name; true when there is none.
bool EveryNameExports(CommandContext& context, const NamedDataSet* set) {
  bool exports = true;
  for (int i = 0; i < kDataSetCount; ++i) {
    const NamedDataSet& each = DataSetAt(i);
    if (set != nullptr && set != &each) continue;
    for (const std::string& refusal : StoredNameRefusals(context.store, each)) {
      context.streams.err << kProgramNote << "cannot export " << each.name << ": " << refusal
                          << '\n';
      exports = false;
    }
  }
  return exports;
}

}  // namespace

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
  // Every stored line is written so that it reads back the same, or nothing is exported.
  if (!EveryNameExports(context, set)) return kExitFailure;
  RegFile built =
      set != nullptr ? DataSetFile(context.store, *set) : WholeConfigurationFile(context.store);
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
