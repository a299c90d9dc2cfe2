// list, get, set and unset: one data set, one pair at a time.

#include <optional>
#include <string>

#include "cli/CommandLine.h"
#include "cli/ConfigCommands.h"
#include "cli/ExitStatus.h"
#include "cli/StoredDataSet.h"
#include "cli/VisibleText.h"
#include "core/editor/MainEditor.h"
#include "core/pairs/PairOps.h"
#include "core/shownlist/ShownList.h"
#include "core/shownlist/ShownListPairs.h"
#include "core/text/UpperCaseAscii.h"

namespace ostrel::cli {

namespace {

// The longest value name that the Windows registry takes, in its characters.
constexpr std::size_t kLongestRegistryName = 16383;

// Why `name` cannot be stored so that it moves to Windows and back, or nullopt when it can: the
// registry would store a name with "=" or a control character, but no registration file can
// carry it, and the Windows registry takes no longer name.
std::optional<std::string> NameRefusal(const std::string& name) {
  const std::size_t length = RegistryNameLength(name);
  if (length > kLongestRegistryName) {
    return "refused a name of " + std::to_string(length) +
           " characters: the Windows registry takes at most " +
           std::to_string(kLongestRegistryName);
  }
  const auto refused = [&name](const char* why) {
    return "refused the name \"" + VisibleText(name) + "\": " + why;
  };
  if (name.find('=') != std::string::npos) return refused("a name cannot hold \"=\"");
  if (HasControlCharacter(name)) return refused("a name cannot hold a control character");
  return std::nullopt;
}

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
