// ostrel-config: the configuration of ostrel from the command line.

#include <iostream>
#include <string>
#include <vector>

#include "cli/RunConfigCommand.h"
#include "cli/Terminal.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "cli/WindowsConsole.h"
#endif

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
#ifdef _WIN32
  (void)argc;
  (void)argv;
  // Registration files keep their CR LF line ends byte for byte, on a pipe and in a file alike;
  // the program's own lines end in LF on every system. A pipe or a file gets the program's UTF-8
  // text as it is; a console shows it through its wide functions.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::streambuf* const out = std::cout.rdbuf();
  std::streambuf* const err = std::cerr.rdbuf();
  int status = 0;
  {
    const auto outConsole = ostrel::cli::ShowOnConsole(std::cout, STD_OUTPUT_HANDLE);
    const auto errConsole = ostrel::cli::ShowOnConsole(std::cerr, STD_ERROR_HANDLE);
    status = ostrel::cli::RunConfigCommand(
        ostrel::cli::WideCommandLineArguments(),
        {std::cin, std::cout, std::cerr, ostrel::cli::StandardOutputIsTerminal()});
    std::cout.flush();
    std::cerr.flush();
    std::cout.rdbuf(out);
    std::cerr.rdbuf(err);
  }
  return status;
#else
  const std::vector<std::string> args(argv + 1, argv + argc);
  return ostrel::cli::RunConfigCommand(
      args, {std::cin, std::cout, std::cerr, ostrel::cli::StandardOutputIsTerminal()});
#endif
}
