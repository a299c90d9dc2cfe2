// A registration file of one line of a gigabyte: import and diff hold that line a few times at
// most, not once for every step it passes through. The peak memory of the program, as the
// system counts it for the finished child (getrusage), is checked against a bound; nothing is
// timed. Linux only.

#ifndef _WIN32

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/ConfigFixture.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace ostrel::testing {
namespace {

constexpr long long kLineBytes = 1LL << 30;

// Runs ostrel-config with `args`, its output thrown away; its peak resident memory in bytes.
long long PeakMemoryOf(std::vector<std::string> args) {
  std::string program = ConfigProgram();
  std::vector<char*> argv = {program.data()};
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  struct rusage usage {};
  if (::wait4(child, &status, 0, &usage) != child) return -1;
  return static_cast<long long>(usage.ru_maxrss) * 1024;  // kilobytes on Linux
}

TEST(ConfigLongLine, ImportAndDiffOfAGigabyteLineHoldItAFewTimesAtMost) {
  TempDir temp;
  const auto file = temp / "long.reg";
  {
    std::ofstream out(file, std::ios::binary);
    out << CrLfLines(
               {"REGEDIT4", "", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]"})
        << "\"LONG\"=\"";
    const std::string chunk(1 << 20, 'x');
    for (long long written = 0; written < kLineBytes;
         written += static_cast<long long>(chunk.size())) {
      out << chunk;
    }
    out << "\"\r\n";
    ASSERT_TRUE(out.good()) << "cannot write a file of a gigabyte here";
  }
  const std::string store = (temp / "registry.db").string();
  for (const char* command : {"diff", "import"}) {
    SCOPED_TRACE(command);
    const long long peak = PeakMemoryOf({"--store", store, command, file.string()});
    ASSERT_GT(peak, 0);
    // Three times the line, and room for the program itself (and a sanitizer's bookkeeping).
    EXPECT_LT(peak, 3 * kLineBytes + (512LL << 20)) << "peak " << (peak >> 20) << " MiB";
  }
}

}  // namespace
}  // namespace ostrel::testing

#endif
