#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrel::testing {

// What a program run as a subprocess gave back.
struct ProgramResult {
  std::string out;  // its standard output, byte for byte
  std::string err;  // its standard error
  int status = -1;  // its exit status; -1 when it did not exit by itself
};

// A program to run: its arguments after the program name, the bytes of its standard input,
// and variables to set in its environment (a nullopt value unsets the variable) on top of ours.
// With `outToTerminal` (Linux only), its standard output is a pseudo-terminal in raw mode, which
// passes its bytes on unchanged, instead of a file.
struct ProgramRequest {
  std::vector<std::string> args;
  std::string in;
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  bool outToTerminal = false;
};

// Runs `program` and waits for it to end. Its standard streams are files in `scratch`, so that
// no pipe can fill up.
ProgramResult RunProgram(const std::filesystem::path& program, const ProgramRequest& request,
                         const std::filesystem::path& scratch);

// `name` in the folder of the running test program, where the programs under test are built.
std::filesystem::path ProgramBesideTests(const std::string& name);

}  // namespace ostrel::testing
