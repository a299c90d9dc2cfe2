// proxy and remove-restrictions: the product key's proxy value and the restrictions key; and
// make-store, which makes the store that holds them anew.

#include "cli/CommandLine.h"
#include "cli/ConfigCommands.h"
#include "cli/ExitStatus.h"
#include "cli/StoredDataSet.h"
#include "core/errors/ConfigError.h"
#include "core/pairs/DataSets.h"
#include "core/registry/MachineRegistry.h"
#include "core/registry/RegistryKeyRemoval.h"

namespace ostrel::cli {

int ProxyCommand(CommandContext& context, const std::optional<std::string>& value) {
  if (value) return SaveProxy(context, *value) ? kExitSuccess : kExitFailure;
  const std::optional<std::string> proxy = LoadProxy(context);
  if (!proxy) return kExitFailure;
  context.streams.WriteLine(*proxy);
  return kExitSuccess;
}

int RemoveRestrictionsCommand(CommandContext& context) {
  try {
    RemoveRegistryKey(context.store, kRestrictionsKeyPath);
  } catch (const ConfigError& failure) {
    ShowWriteFailure(context, failure);
    return kExitFailure;
  }
  return kExitSuccess;
}

int MakeStoreCommand(CommandContext& context, const std::optional<std::string>& group) {
  try {
    for (const std::string& note : MakeRegistryAnew(context.store, group)) {
      context.streams.err << kProgramNote << VisibleText(note) << '\n';
    }
  } catch (const ConfigError& failure) {
    ShowWriteFailure(context, failure);
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace ostrel::cli
