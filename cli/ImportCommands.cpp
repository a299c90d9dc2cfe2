// import and diff: a registration file merged into the registry, or what that would change.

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

}  // namespace

int ImportCommand(CommandContext& context, const std::string& file) {
  CarryOutImport(context.store, Plan(context, file));
  return kExitSuccess;
}

int DiffCommand(CommandContext& context, const std::string& file) {
  const ImportPlan plan = Plan(context, file);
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
