// import and diff: a registration file merged into the registry, or what that would change.

#include "cli/ConfigCommands.h"
#include "cli/ExitStatus.h"
#include "cli/ImportPlan.h"
#include "cli/StoredDataSet.h"
#include "cli/VisibleText.h"

namespace ostrel::cli {

int ImportCommand(CommandContext& context, const std::string& file) {
  std::optional<ImportPlan> plan = PlanImport(context, file);
  if (!plan) return kExitFailure;
  for (DataSetImport& dataSet : plan->dataSets) {
    if (!dataSet.Changed()) continue;
    // The lines to save, held once: the working copy goes as they are taken from it.
    const StringList lines = dataSet.after->Lines();
    dataSet.after.reset();
    if (!SaveDataSet(context, *dataSet.set, lines)) return kExitFailure;
  }
  if (plan->proxy && plan->proxy->Changed() && !SaveProxy(context, plan->proxy->after)) {
    return kExitFailure;
  }
  return kExitSuccess;
}

int DiffCommand(CommandContext& context, const std::string& file) {
  const std::optional<ImportPlan> plan = PlanImport(context, file);
  if (!plan) return kExitFailure;
  std::ostream& out = context.streams.out;
  for (const DataSetImport& dataSet : plan->dataSets) {
    const LineChanges changes = CompareLines(dataSet.before, *dataSet.after);
    if (changes.removed.empty() && changes.added.empty()) continue;
    out << dataSet.set->name << ":\n";
    for (const std::string_view line : changes.removed) out << '-' << VisibleText(line) << '\n';
    for (const std::string_view line : changes.added) out << '+' << VisibleText(line) << '\n';
  }
  if (plan->proxy && plan->proxy->Changed()) {
    out << "proxy:\n-" << VisibleText(plan->proxy->before) << "\n+"
        << VisibleText(plan->proxy->after) << '\n';
  }
  return plan->Changed() ? kExitNotFoundOrChanges : kExitSuccess;
}

}  // namespace ostrel::cli
