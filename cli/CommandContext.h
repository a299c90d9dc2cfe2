#pragma once

#include <istream>
#include <ostream>

#include "cli/ConsoleMessages.h"
#include "core/registry/RegistryAccessor.h"

namespace ostrel::cli {

// Standard input, output and error of one run.
struct ConsoleStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// What a command works with: the registry, the console and its messages.
struct CommandContext {
  RegistryStore& store;
  ConsoleStreams streams;
  ConsoleMessages& messages;
};

}  // namespace ostrel::cli
