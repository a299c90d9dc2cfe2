// proxy and remove-restrictions: the product key's proxy value and the restrictions key; and
// make-store, which makes the store that holds them anew.

#include "cli/CommandLine.h"
#include "cli/ConfigCommands.h"
#include "cli/ExitStatus.h"
#include "core/config/StoredConfiguration.h"
#include "core/errors/ConfigError.h"
#include "core/registry/MachineRegistry.h"
#include "core/registry/RegistryList.h"
#include "core/text/VisibleText.h"

namespace ostrel::cli {

int ProxyCommand(CommandContext& context, const std::optional<std::string>& value) {
  if (value) {
    SaveProxy(context.store, *value);
  } else {
    context.streams.WriteLine(LoadProxy(context.store));
  }
  return kExitSuccess;
}

int RemoveRestrictionsCommand(CommandContext& context) {
  RemoveRestrictions(context.store);
  return kExitSuccess;
}

int MakeStoreCommand(CommandContext& context, const std::optional<std::string>& group) {
  std::vector<std::string> notes;
  try {
    notes = MakeRegistryAnew(context.store, group);
  } catch (const ConfigError& failure) {
    throw RegistryWriteFailure(failure);
  }
  for (const std::string& note : notes) {
    context.streams.err << kProgramNote << VisibleText(note) << '\n';
  }
  return kExitSuccess;
}

}  // namespace ostrel::cli
