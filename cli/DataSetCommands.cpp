// list, get, set and unset: one data set, one pair at a time.

#include <optional>
#include <string>

#include "cli/CommandLine.h"
#include "cli/ConfigCommands.h"
#include "cli/ExitStatus.h"
#include "cli/NameRefusal.h"
#include "cli/StoredDataSet.h"
#include "core/editor/MainEditor.h"
#include "core/pairs/PairOps.h"
#include "core/shownlist/ShownList.h"
#include "core/shownlist/ShownListPairs.h"
#include "core/text/UpperCaseAscii.h"

namespace ostrel::cli {

namespace {

// Loads the data set, sets `name` to `value` and saves it when that changed a line.
int ChangePair(CommandContext& context, const NamedDataSet& set, const std::string& name,
               const std::string& value) {
  ShownList shown;
  if (!LoadDataSet(context, set, shown)) return kExitFailure;
  const StringList before = shown.Lines();
  SetPairValue(shown, name, value);
  if (shown.Lines() == before) return kExitSuccess;
  return SaveDataSet(context, set, shown) ? kExitSuccess : kExitFailure;
}

}  // namespace

int ListCommand(CommandContext& context, const NamedDataSet& set) {
  ShownList shown;
  if (!LoadDataSet(context, set, shown)) return kExitFailure;
  for (int row = 0; row < shown.Count(); ++row) context.streams.WriteLine(shown.Line(row));
  return kExitSuccess;
}

int GetCommand(CommandContext& context, const NamedDataSet& set, const std::string& name) {
  ShownList shown;
  if (!LoadDataSet(context, set, shown)) return kExitFailure;
  if (shown.FindPairName(name) < 0) return kExitNotFoundOrChanges;
  context.streams.WriteLine(PairValue(shown, name));
  return kExitSuccess;
}

int SetCommand(CommandContext& context, const NamedDataSet& set, const std::string& name,
               const std::string& value) {
  if (name.empty()) {
    context.messages.Show(MsgType::Warning, kAddWithoutNameText, MsgButtons::OkCancel);
    return kExitFailure;
  }
  if (const std::optional<std::string> refusal = NameRefusal(name)) {
    context.streams.err << kProgramNote << *refusal << '\n';
    return kExitFailure;
  }
  return ChangePair(context, set, UpperCaseAscii(name), UpperCaseAscii(value));
}

int UnsetCommand(CommandContext& context, const NamedDataSet& set, const std::string& name) {
  return ChangePair(context, set, name, "");
}

}  // namespace ostrel::cli
