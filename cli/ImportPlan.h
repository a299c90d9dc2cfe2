#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandContext.h"
#include "cli/NamedDataSets.h"
#include "core/pairs/StringList.h"
#include "core/shownlist/ShownList.h"

namespace ostrel::cli {

// What importing a registration file does to the registry, worked out before anything is
// written, so that import and diff agree.

// One data set that the file names: its lines now, as they load, and after the merge.
struct DataSetImport {
  const NamedDataSet* set = nullptr;
  StringList before;
  std::unique_ptr<ShownList> after;

  // Whether saving `after` would change the data set. Lines are compared as they load back,
  // upper-cased: the registry holds a name only once in any letter case, and the window reads
  // every name and value upper-cased.
  bool Changed() const;
};

struct ProxyImport {
  std::string before;
  std::string after;
  bool Changed() const { return before != after; }
};

struct ImportPlan {
  std::vector<DataSetImport> dataSets;  // in the order of the window's tabs
  std::optional<ProxyImport> proxy;     // when the file sets the proxy value

  bool Changed() const;
};

// Reads the registration file `file` ("-": standard input) and the registry, writes a note on
// standard error for every key and value of the file that import ignores, and works out what
// import changes. Nullopt, with the failure shown, when the file or the registry cannot be read,
// or when a line of a data set's section holds a name that `set` refuses (NameRefusal): each
// such line is then named by its number, and nothing is changed.
std::optional<ImportPlan> PlanImport(CommandContext& context, const std::string& file);

// The lines of `before` that are not in `after`, and those of `after` not in `before`, compared
// as DataSetImport::Changed compares them, each in its list's order.
struct LineChanges {
  StringList removed;
  StringList added;
};
LineChanges CompareLines(const StringList& before, const StringList& after);

}  // namespace ostrel::cli
