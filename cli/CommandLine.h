#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ostrel::cli {

// The program's own name, as it reports itself.
inline constexpr const char* kProgramName = "ostrel-config";
// What begins the program's own notes and usage errors on standard error.
inline constexpr const char* kProgramNote = "ostrel-config: ";

// Arguments that do not form a command; what() says what is wrong.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The arguments, options taken apart from the command and its operands.
struct CommandLine {
  bool help = false;
  bool version = false;
  bool replace = false;               // --replace
  bool strict = false;                // --strict
  bool writable = false;              // --writable
  std::optional<std::string> store;   // --store PATH
  std::vector<std::string> operands;  // the command, then its arguments
};

// Takes the arguments after the program name apart. Options may stand anywhere before "--",
// after which everything is an operand; "-" alone is an operand. Throws UsageError for an
// unknown option or --store without a non-empty PATH.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --help and of --version, each ending in a line break.
std::string HelpText();
std::string VersionText();

}  // namespace ostrel::cli
