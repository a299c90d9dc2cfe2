// list, get, set and unset: one data set, one pair at a time.

#include <optional>
#include <string>

#include "cli/CommandLine.h"
#include "cli/ConfigCommands.h"
#include "cli/ExitStatus.h"
#include "core/config/NameRules.h"
#include "core/config/StoredConfiguration.h"
#include "core/pairs/PairOps.h"
#include "core/shownlist/ShownList.h"
#include "core/shownlist/ShownListPairs.h"

namespace ostrel::cli {

int ListCommand(CommandContext& context, const NamedDataSet& set) {
  ShownList shown;
  LoadDataSet(context.store, set, shown);
  // An empty data set prints nothing and still succeeds.
  for (int row = 0; row < shown.Count(); ++row) context.streams.WriteLine(shown.Line(row));
  return kExitSuccess;
}

int GetCommand(CommandContext& context, const NamedDataSet& set, const std::string& name) {
  ShownList shown;
  LoadDataSet(context.store, set, shown);
  // Asked before the value is printed, so that a missing name gives status 1 and no output, which
  // a script can tell from a line whose value is empty.
  if (shown.FindPairName(name) < 0) return kExitNotFoundOrChanges;
  context.streams.WriteLine(PairValue(shown, name));
  return kExitSuccess;
}

int SetCommand(CommandContext& context, const NamedDataSet& set, const std::string& name,
               const std::string& value) {
  // Both checks of the name come before the store is used, so a refused name ends with status 2
  // and nothing saved.
  if (!CanAddName(name)) {
    context.messages.Print(kAddWithoutNameText);
    return kExitFailure;
  }
  if (const std::optional<std::string> refusal = NameRefusal(name)) {
    context.streams.err << kProgramNote << *refusal << '\n';
    return kExitFailure;
  }
  // Only the name was checked above; the value is handed on as given.
  AddStoredPair(context.store, set, name, value);
  return kExitSuccess;
}

int UnsetCommand(CommandContext& context, const NamedDataSet& set, const std::string& name) {
  // Whether the name was there is not reported: the status is 0 either way, unlike that of get,
  // and only an exception makes the command fail.
  RemoveStoredPair(context.store, set, name);
  return kExitSuccess;
}

}  // namespace ostrel::cli
