// import and diff: a registration file merged into the registry, or what that would change.

#include <ostream>
#include <string>
#include <utility>

#include "cli/CommandLine.h"
#include "cli/ConfigCommands.h"
#include "cli/ExitStatus.h"
#include "core/config/ImportPlan.h"
#include "core/config/ImportWriteCheck.h"
#include "core/text/VisibleText.h"

namespace ostrel::cli {

namespace {

// The plan of importing `file`; each note of what import leaves out is written to `notes` as it
// is read. With --strict a file that gives any note is refused: nothing comes of it.
struct NotedPlan {
  ImportPlan plan;
  bool refused = false;
};

NotedPlan Plan(CommandContext& context, const std::string& file, std::ostream& notes,
               ChangesFound found) {
  std::size_t count = 0;
  NotedPlan noted{PlanImport(
      context.store, file, context.streams.in,
      [&](const std::string& text) {
        notes << kProgramNote << text << '\n';
        ++count;
      },
      found)};
  if (context.strict && count > 0) {
    notes << kProgramNote << "refused the file with --strict: " << count
          << (count == 1 ? " note" : " notes") << ", nothing stored\n";
    noted.refused = true;
  }
  return noted;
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
  // Import saves what changes, and needs no more than whether anything does.
  NotedPlan noted = Plan(context, file, context.streams.err, ChangesFound::First);
  if (noted.refused || !NoNameRefused(context, noted.plan)) return kExitFailure;
  CarryOutImport(context.store, std::move(noted.plan));
  return kExitSuccess;
}

int DiffCommand(CommandContext& context, const std::string& file) {
  std::ostream& out = context.streams.out;
  // On standard output, before the changes: what is reviewed shows what import leaves out.
  const NotedPlan noted = Plan(context, file, out, ChangesFound::All);
  if (noted.refused || !NoNameRefused(context, noted.plan)) return kExitFailure;
  const ImportPlan& plan = noted.plan;
  if (context.writable) CheckImportWritable(context.store, plan);
  for (const DataSetImport& dataSet : plan.dataSets) {
    if (!dataSet.Changed()) continue;
    const LineChanges& changes = dataSet.changes;
    out << dataSet.set->name << ":\n";
    for (const std::string_view line : changes.removed) out << '-' << VisibleText(line) << '\n';
    for (const std::string_view line : changes.added) out << '+' << VisibleText(line) << '\n';
  }
  if (plan.proxy && plan.proxy->Changed()) {
    // A value that is missing before, or removed, has no line.
    out << "proxy:\n";
    if (plan.proxy->before) out << '-' << VisibleText(*plan.proxy->before) << '\n';
    if (plan.proxy->after) out << '+' << VisibleText(*plan.proxy->after) << '\n';
  }
  return plan.Changed() ? kExitNotFoundOrChanges : kExitSuccess;
}

}  // namespace ostrel::cli
