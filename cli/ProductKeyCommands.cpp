// proxy and remove-restrictions: the product key's proxy value and the restrictions key.

#include "cli/ConfigCommands.h"
#include "cli/ExitStatus.h"
#include "core/config/StoredConfiguration.h"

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

}  // namespace ostrel::cli
