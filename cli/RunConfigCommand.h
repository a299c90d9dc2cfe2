#pragma once

#include <string>
#include <vector>

#include "cli/CommandContext.h"

namespace ostrel::cli {

// Runs ostrel-config with the arguments after the program name, on the registry that --store
// names or else the machine's (or on `store`, when one is given), and returns the exit status.
// Nothing escapes as an exception: usage errors and failures are written to `streams.err`.
int RunConfigCommand(const std::vector<std::string>& args, ConsoleStreams streams,
                     RegistryStore* store = nullptr);

}  // namespace ostrel::cli
