#include "cli/RunConfigCommand.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "cli/CommandLine.h"
#include "cli/ConfigCommands.h"
#include "cli/ExitStatus.h"
#include "core/config/ChangeUnderOneLock.h"
#include "core/errors/ConfigError.h"
#include "core/errors/DefaultErrorText.h"
#include "core/registry/MachineRegistry.h"
#include "core/text/VisibleText.h"

namespace ostrel::cli {

namespace {

using Operands = std::vector<std::string>;  // the command's arguments, after its name

std::optional<std::string> Optional(const Operands& operands, std::size_t at) {
  return at < operands.size() ? std::optional(operands[at]) : std::nullopt;
}

// A command by its name, with how many arguments it takes.
struct CommandSpec {
  std::string_view name;
  std::size_t fewest;
  std::size_t most;
  std::function<int(CommandContext&, const Operands&)> run;
  // The command run with --replace, for a command that takes it.
  std::function<int(CommandContext&, const Operands&)> runReplacing = nullptr;
  // Whether the command changes the registry with these arguments: it then runs under one
  // hold of the store's write lock, from its first read to its last write.
  bool (*changes)(const Operands&) = nullptr;
  // A command that reads a file before the registry takes the lock only then, so that no other
  // writer waits while it reads.
  bool readsFileFirst = false;
  // The command reads a registration file: it takes --strict.
  bool readsRegFile = false;
  // The command compares a file with the registry (diff): it takes --writable.
  bool takesWritable = false;
};

bool Always(const Operands&) { return true; }
bool WithValue(const Operands& operands) { return !operands.empty(); }

// The data set named `name`; a usage error names the `choices` of the command.
const NamedDataSet& DataSetArgument(const std::string& name,
                                    std::string_view choices = "applications or restrictions") {
  const std::optional<int> index = FindDataSet(name);
  if (!index) {
    throw UsageError("unknown data set '" + name + "': use " + std::string(choices));
  }
  return DataSetAt(*index);
}

int Export(CommandContext& context, const Operands& operands, bool replace) {
  const NamedDataSet* set =
      operands[0] == "all" ? nullptr
                           : &DataSetArgument(operands[0], "applications, restrictions or all");
  return ExportCommand(context, set, Optional(operands, 1), replace);
}

const std::vector<CommandSpec>& Commands() {
  static const std::vector<CommandSpec> commands{
      {"list", 1, 1,
       [](CommandContext& c, const Operands& o) { return ListCommand(c, DataSetArgument(o[0])); }},
      {"get", 2, 2,
       [](CommandContext& c, const Operands& o) {
         return GetCommand(c, DataSetArgument(o[0]), o[1]);
       }},
      {"set", 3, 3,
       [](CommandContext& c, const Operands& o) {
         return SetCommand(c, DataSetArgument(o[0]), o[1], o[2]);
       },
       nullptr, Always},
      {"unset", 2, 2,
       [](CommandContext& c, const Operands& o) {
         return UnsetCommand(c, DataSetArgument(o[0]), o[1]);
       },
       nullptr, Always},
      {"export", 1, 2, [](CommandContext& c, const Operands& o) { return Export(c, o, false); },
       [](CommandContext& c, const Operands& o) { return Export(c, o, true); }},
      {"import", 1, 1, [](CommandContext& c, const Operands& o) { return ImportCommand(c, o[0]); },
       nullptr, Always, true, true},
      {"diff", 1, 1, [](CommandContext& c, const Operands& o) { return DiffCommand(c, o[0]); },
       nullptr, nullptr, false, true, true},
      {"proxy", 0, 1,
       [](CommandContext& c, const Operands& o) { return ProxyCommand(c, Optional(o, 0)); },
       nullptr, WithValue},
      {"make-store", 0, 1,
       [](CommandContext& c, const Operands& o) { return MakeStoreCommand(c, Optional(o, 0)); }},
      {"remove-restrictions", 0, 0,
       [](CommandContext& c, const Operands&) { return RemoveRestrictionsCommand(c); }, nullptr,
       Always},
  };
  return commands;
}

const CommandSpec& FindCommand(const std::string& name) {
  for (const CommandSpec& command : Commands()) {
    if (command.name == name) return command;
  }
  throw UsageError("unknown command '" + name + "'");
}

int RunCommand(const CommandLine& line, ConsoleStreams streams, RegistryStore* given) {
  if (line.operands.empty()) throw UsageError("no command given");
  const CommandSpec& command = FindCommand(line.operands.front());
  const Operands operands(line.operands.begin() + 1, line.operands.end());
  if (operands.size() < command.fewest) {
    throw UsageError("too few arguments for '" + std::string(command.name) + "'");
  }
  if (operands.size() > command.most) {
    throw UsageError("too many arguments for '" + std::string(command.name) + "'");
  }
  if (line.replace && !command.runReplacing) {
    throw UsageError("option '--replace' is only for export");
  }
  if (line.strict && !command.readsRegFile) {
    throw UsageError("option '--strict' is only for import and diff");
  }
  if (line.writable && !command.takesWritable)
    throw UsageError("option '--writable' is only for diff");
  const auto& run = line.replace ? command.runReplacing : command.run;
  std::unique_ptr<RegistryStore> opened;
  if (given == nullptr) opened = line.store ? OpenRegistryAt(*line.store) : OpenMachineRegistry();
  RegistryStore& store = given != nullptr ? *given : *opened;
  ConsoleMessages messages(streams.err);
  std::optional<ChangeUnderOneLock> change;
  if (command.changes != nullptr && command.changes(operands)) change.emplace(store);
  CommandContext context{change ? *change : store, streams, messages, line.strict, line.writable};
  try {
    if (change && !command.readsFileFirst) change->Take();
    const int status = run(context, operands);
    if (change && status == kExitSuccess) change->Commit();
    return status;
  } catch (const UsageError&) {
    throw;
  } catch (const RegistryReadError& failure) {
    messages.Print(failure.what());
  } catch (const RegistryWriteError& failure) {
    messages.Print(failure.what());
  } catch (const std::exception& failure) {
    // Any other failure, such as a file that cannot be written or read, is shown as the
    // window's default handler shows it.
    messages.Print(DefaultErrorText(failure.what()));
  }
  return kExitFailure;
}

}  // namespace

int RunConfigCommand(const std::vector<std::string>& args, ConsoleStreams streams,
                     RegistryStore* store) {
  int status = kExitFailure;
  try {
    const CommandLine line = ParseCommandLine(args);
    if (line.help) {
      streams.out << HelpText();
      status = kExitSuccess;
    } else if (line.version) {
      streams.out << VersionText();
      status = kExitSuccess;
    } else {
      status = RunCommand(line, streams, store);
    }
  } catch (const UsageError& error) {
    streams.err << kProgramNote << VisibleText(error.what()) << '\n'
                << "Try '" << kProgramName << " --help' for more information.\n";
    return kExitFailure;
  }
  streams.out.flush();
  if (!streams.out) {
    streams.err << "Stream write error\n";
    return kExitFailure;
  }
  return status;
}

}  // namespace ostrel::cli
