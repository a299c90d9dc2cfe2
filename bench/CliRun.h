#pragma once

// What the benchmarks of the command line share: ostrel-config run in-process on a store file,
// and the least reading of a registration file of bench/RealisticRegFile.h.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/RunConfigCommand.h"
#include "core/pairs/StringList.h"

namespace ostrel::bench {

// Runs ostrel-config with `args` on the store file `store`; returns its exit status.
inline int Run(const std::filesystem::path& store, std::vector<std::string> args) {
  args.insert(args.begin(), {"--store", store.string()});
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  const int status = cli::RunConfigCommand(args, {in, out, err});
  if (!err.str().empty()) throw std::runtime_error("ostrel-config said: " + err.str());
  return status;
}

// The least reading of a registration file as bench/RealisticRegFile.h writes it: NAME=VALUE
// lines of its quoted entries, escapes undone.
inline StringList ReadAndSplit(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  StringList lines;
  std::string line;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (text[at] == '"') {
      line.clear();
      bool quoted = false;
      for (std::size_t i = at; i < end; ++i) {
        const char c = text[i];
        if (c == '"') {
          quoted = !quoted;
        } else if (quoted && c == '\\') {
          line += text[++i];
        } else if (quoted || c == '=') {
          line += c;
        }
      }
      lines.push_back(line);
    }
    at = end + 1;
  }
  return lines;
}

}  // namespace ostrel::bench
