#pragma once

#include <istream>
#include <ostream>
#include <string_view>

#include "cli/ConsoleMessages.h"
#include "core/registry/RegistryAccessor.h"
#include "core/text/VisibleText.h"

namespace ostrel::cli {

// Standard input, output and error of one run.
struct ConsoleStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  // Whether standard output is a terminal, where a person reads it (StandardOutputIsTerminal).
  bool outIsTerminal = false;

  // Writes stored text and a line break to standard output: unchanged into a pipe or a file,
  // where a program reads it; on a terminal as VisibleText shows it.
  void WriteLine(std::string_view text) const {
    if (outIsTerminal) {
      out << VisibleText(text) << '\n';
    } else {
      out << text << '\n';
    }
  }
};

// What a command works with: the registry, the console and its messages.
struct CommandContext {
  RegistryStore& store;
  ConsoleStreams streams;
  ConsoleMessages& messages;
  // --strict: import and diff refuse a file that gives any note.
  bool strict = false;
  // --writable: diff fails where import could not write what it would change.
  bool writable = false;
};

}  // namespace ostrel::cli
