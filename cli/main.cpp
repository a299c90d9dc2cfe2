// ostrel-config: the configuration of ostrel from the command line.

#include <iostream>
#include <string>
#include <vector>

#include "cli/RunConfigCommand.h"
#include "cli/Terminal.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  // Registration files keep their CR LF line ends byte for byte, on a pipe and in a file alike;
  // the program's own lines end in LF on every system.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return ostrel::cli::RunConfigCommand(
      args, {std::cin, std::cout, std::cerr, ostrel::cli::StandardOutputIsTerminal()});
}
