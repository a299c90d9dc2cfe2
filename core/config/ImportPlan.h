#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/NamedDataSets.h"
#include "core/pairs/StringList.h"
#include "core/regfile/RegFileReader.h"
#include "core/registry/RegistryAccessor.h"
#include "core/shownlist/ShownList.h"

namespace ostrel {

// What importing a registration file does to the registry, worked out before anything is
// written, so that import and diff agree.
//
// How an entry of a registration file merges into a data set's lines differs between the two
// ways of merging a file:
// - the window's Load From (MergeRegFile) sets each entry as SetPairValue sets it, so that an
//   empty value removes its line, as a removal (written -) does;
// - import (MergeImportEntry) removes a line for a removal only, and sets an empty string as the
//   empty value it is, so that a value the registry holds empty comes back from its export.

// The lines of `before` that are not in `after`, and those of `after` not in `before`, compared
// as DataSetImport::Changed compares them, each in its list's order: views of the lines, valid
// while both lists stay as they are, so that no line is held twice.
struct LineChanges {
  std::vector<std::string_view> removed;
  std::vector<std::string_view> added;
};
// How much of the changes a comparison finds: all of them (diff shows them), or only whether
// there are any (import saves a data set only then), which the first line found tells.
enum class ChangesFound { All, First };
LineChanges CompareLines(const StringList& before, const ShownList& after,
                         ChangesFound found = ChangesFound::All);

// One data set that the file names: its lines now, as they load, and after the merge.
struct DataSetImport {
  const NamedDataSet* set = nullptr;
  StringList before;
  std::unique_ptr<ShownList> after;
  // What the merge changes: CompareLines(before, *after), of PlanImport's `found`.
  LineChanges changes;

  // Whether saving `after` would change the data set. Lines are compared as they load back,
  // upper-cased: the registry holds a name only once in any letter case, and the window reads
  // every name and value upper-cased.
  bool Changed() const;
};

// The proxy value now and after the import; nullopt where there is no value (a [-KEY] of the
// product key or of a key above it removes it).
struct ProxyImport {
  std::optional<std::string> before;
  std::optional<std::string> after;
  bool Changed() const { return before != after; }
};

struct ImportPlan {
  std::vector<DataSetImport> dataSets;  // in the order of the window's tabs
  std::optional<ProxyImport> proxy;     // when the file sets or removes the proxy value
  // Each line of a data set's section whose name set refuses (NameRefusal), as "line N: " and
  // the refusal, in file order. A file with any is refused whole: the plan then holds nothing
  // else, and import and diff change nothing.
  std::vector<std::string> refusedNames;

  bool Changed() const;
};

// Where each key and value of the file that import ignores is told, as it is read: a line of
// text saying which and why, as it is shown to a person (VisibleText).
using ImportNote = std::function<void(const std::string& text)>;

// Reads the registration file `file` (ReadImportSource: "-" is `in`) as the registry editor
// reads it, and the registry; tells `note` of every key, value and line of the file that import
// leaves out, each note beginning with "line N: ", and works out what import changes. The lines
// of a data set are taken as they are stored, so that those the file does not name are saved
// back unchanged. Throws FileError when the file cannot be read, RegistryReadError when the
// registry cannot.
ImportPlan PlanImport(RegistryStore& store, const std::string& file, std::istream& in,
                      const ImportNote& note, ChangesFound found = ChangesFound::All);

// Carries `plan` out: saves each data set that it changes (SaveDataSet), then the proxy value
// when that changes. Throws RegistryWriteError at the first failure. The plan goes as it is
// carried out, so that a data set's lines are held once.
void CarryOutImport(RegistryStore& store, ImportPlan plan);

// Merges one entry of a registration file as import merges it (above). The entry's value goes
// into its line, so that a long value is not held twice.
void MergeImportEntry(ShownList& shown, RegFileEntry&& entry);

}  // namespace ostrel
