#pragma once

#include <optional>
#include <string>

#include "cli/CommandContext.h"
#include "core/config/NamedDataSets.h"

namespace ostrel::cli {

// The commands of ostrel-config, each returning its exit status (ExitStatus.h). The rules they
// follow are the core's (core/config/); a failure of registry or file work is thrown, for
// RunConfigCommand to print with the window's text.

// Prints the data set's lines as NAME=VALUE, one a line, in the order the window shows them.
int ListCommand(CommandContext& context, const NamedDataSet& set);

// Prints the value of the line named `name` (letter case ignored); 1 when there is none.
int GetCommand(CommandContext& context, const NamedDataSet& set, const std::string& name);

// "Add to List" followed by "Save to Registry": name and value upper-cased, set with
// SetPairValue, so that an empty value removes the line. A data set left as it was is not saved.
// A name that holds "=" or a control character, or is longer than the Windows registry takes,
// is refused.
int SetCommand(CommandContext& context, const NamedDataSet& set, const std::string& name,
               const std::string& value);

// Removes the line named `name` and saves the data set; a missing name changes nothing.
int UnsetCommand(CommandContext& context, const NamedDataSet& set, const std::string& name);

// Writes a registration file as "Save As" does, to `file`, or to standard output for nullopt
// or "-". Without a data set, the file holds the product key with its proxy value and both data
// sets, each in a section of its own. With `replace`, the line [-KEY] stands before each data
// set's section, so that importing the file makes the data set exactly its lines.
int ExportCommand(CommandContext& context, const NamedDataSet* set,
                  const std::optional<std::string>& file, bool replace = false);

// Merges the sections of the registration file `file` ("-": standard input) that name a data
// set, and the product key's proxy value, into the registry, read as the registry editor reads
// them (PlanImport); each data set changed is saved once. Every key, value and line that import
// leaves out gets a note on standard error naming its line; with --strict any note refuses the
// file, and nothing is stored.
int ImportCommand(CommandContext& context, const std::string& file);

// Prints the notes of ImportCommand, then what it would change, on standard output; 1 when it
// would change anything, 0 when not, 2 when --strict refuses the file. With --writable it fails
// too, with 2, where import could not write what it would change (CheckImportWritable).
int DiffCommand(CommandContext& context, const std::string& file);

// Prints the proxy value, or stores `value` as it is, untrimmed, also when it is empty.
int ProxyCommand(CommandContext& context, const std::optional<std::string>& value);

// Removes the restrictions key with everything below it; a missing key is no failure.
int RemoveRestrictionsCommand(CommandContext& context);

// As root: makes the store, its folder and its journal anew with the package's owner, group
// (`group`, else ostrel-admin) and mode, keeping the configuration; each side file removed is
// noted on standard error.
int MakeStoreCommand(CommandContext& context, const std::optional<std::string>& group);

}  // namespace ostrel::cli
