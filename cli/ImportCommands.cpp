// import and diff: a registration file merged into the registry, or what that would change.

#include <utility>

#include "cli/CommandLine.h"
#include "cli/ConfigCommands.h"
#include "cli/ExitStatus.h"
#include "core/config/ImportPlan.h"
#include "core/text/VisibleText.h"

namespace ostrel::cli {

namespace {

// The plan of importing `file`, each key and value that import ignores noted on standard error.
ImportPlan Plan(CommandContext& context, const std::string& file) {
  std::ostream& err = context.streams.err;
  return PlanImport(context.store, file, context.streams.in,
                    [&err](const std::string& text) { err << kProgramNote << text << '\n'; });
}

// Names on standard error each line whose name set refuses; true when there is none. The
// refusals show their names escaped already.
bool NoNameRefused(CommandContext& context, const ImportPlan& plan) {
  if (plan.refusedNames.empty()) return true;
  std::ostream& err = context.streams.err;
  for (const std::string& refusal : plan.refusedNames) err << kProgramNote << refusal << '\n';
  const std::size_t count = plan.refusedNames.size();
  err << kProgramNote << "refused the file: " << count
      << (count == 1 ? " line holds" : " lines hold") << " a name that 'set' refuses\n";
  return false;
}

}  // namespace

int ImportCommand(CommandContext& context, const std::string& file) {
  ImportPlan plan = Plan(context, file);
  if (!NoNameRefused(context, plan)) return kExitFailure;
  CarryOutImport(context.store, std::move(plan));
  return kExitSuccess;
}

int DiffCommand(CommandContext& context, const std::string& file) {
  const ImportPlan plan = Plan(context, file);
  if (!NoNameRefused(context, plan)) return kExitFailure;
  std::ostream& out = context.streams.out;
  for (const DataSetImport& dataSet : plan.dataSets) {
    if (!dataSet.Changed()) continue;
    const LineChanges& changes = dataSet.changes;
    out << dataSet.set->name << ":\n";
    for (const std::string_view line : changes.removed) out << '-' << VisibleText(line) << '\n';
    for (const std::string_view line : changes.added) out << '+' << VisibleText(line) << '\n';
  }
  if (plan.proxy && plan.proxy->Changed()) {
    out << "proxy:\n-" << VisibleText(plan.proxy->before) << "\n+"
        << VisibleText(plan.proxy->after) << '\n';
  }
  return plan.Changed() ? kExitNotFoundOrChanges : kExitSuccess;
}

}  // namespace ostrel::cli
