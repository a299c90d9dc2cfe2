// Many ostrel-config changes at once on one registry, as a fleet's scripts make them: every
// change that exits 0 is kept, and none fails while the others are making progress. Linux: 8
// shells of 25 sets each, and imports at the same moment; Windows: two runs at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/ConfigFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRegistryStore.h"

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

namespace ostrel::testing {
namespace {

namespace fs = std::filesystem;

bool Holds(const StringList& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

#ifndef _WIN32

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A program started with its standard output and error going to files, waited for later.
class Started {
 public:
  Started(std::vector<std::string> args, const fs::path& out, const fs::path& err) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    started_ = posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&files);
  }
  // Its exit status; -1 when it did not start or did not exit by itself.
  int Wait() {
    if (!started_) return -1;
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = 0;
  bool started_ = false;
};

// Each shell sets its own names one after the other; the shells run at once.
constexpr int kShells = 8;
constexpr int kSetsPerShell = 25;
constexpr const char* kShellScript =
    "i=0; while [ $i -lt $3 ]; do"
    "  \"$0\" --store \"$1\" set applications \"S$2N$i\" \"v$i\"; echo \"S$2N$i $?\";"
    "  i=$((i + 1)); done";

TEST(ConfigManyWriters, ParallelSetsOnDistinctNamesAreAllKept) {
  TempDir scratch;
  // No store at first: the first changes make it while the others wait for it.
  TestRegistryStore registry;
  std::vector<Started> shells;
  for (int shell = 0; shell < kShells; ++shell) {
    const std::string n = std::to_string(shell);
    shells.emplace_back(
        std::vector<std::string>{"/bin/sh", "-c", kShellScript, ConfigProgram(),
                                 registry.Location(), n, std::to_string(kSetsPerShell)},
        scratch / ("out" + n), scratch / ("err" + n));
  }
  for (Started& shell : shells) ASSERT_EQ(shell.Wait(), 0);

  const Configuration stored = LoadConfiguration(registry.Store());
  ASSERT_TRUE(stored.applications.has_value()) << "nothing was stored";
  int sets = 0;
  int succeeded = 0;
  int lost = 0;
  std::string failures;
  for (int shell = 0; shell < kShells; ++shell) {
    const std::string n = std::to_string(shell);
    std::istringstream results(ReadAll(scratch / ("out" + n)));
    std::string name;
    int status = -1;
    while (results >> name >> status) {
      ++sets;
      if (status != 0) continue;
      ++succeeded;
      const std::string value = "V" + name.substr(name.find('N') + 1);
      if (!Holds(*stored.applications, name + "=" + value)) ++lost;
    }
    failures += ReadAll(scratch / ("err" + n));
  }
  std::cout << kShells << " shells x " << kSetsPerShell << " parallel sets: " << sets << " run, "
            << succeeded << " exited 0, " << sets - succeeded << " failed, " << lost
            << " of those that exited 0 lost\n";
  EXPECT_EQ(sets, kShells * kSetsPerShell);
  EXPECT_EQ(succeeded, sets) << "none fails while the others make progress:\n" << failures;
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(stored.applications->size(), static_cast<std::size_t>(succeeded));
}

std::vector<std::string> ImportLines(char which, int count) {
  std::vector<std::string> lines = {
      "REGEDIT4", "", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]"};
  for (int i = 0; i < count; ++i) {
    lines.push_back("\"" + std::string(1, which) + std::to_string(i) + "\"=\"" + which + "\"");
  }
  return lines;
}

TEST(ConfigManyWriters, TwoImportsAtOnceKeepBothFilesLines) {
  constexpr int kRounds = 5;
  constexpr int kLines = 60;
  TempDir scratch;
  for (const char which : {'A', 'B'}) {
    std::ofstream(scratch / std::string(1, which), std::ios::binary)
        << CrLfLines(ImportLines(which, kLines));
  }
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TestRegistryStore registry;
    StoreConfiguration(registry.Store(), {StringList{"KEEP=1"}, std::nullopt, ""});
    std::vector<Started> imports;
    for (const char which : {'A', 'B'}) {
      const std::string file = (scratch / std::string(1, which)).string();
      imports.emplace_back(
          std::vector<std::string>{ConfigProgram(), "--store", registry.Location(), "import", file},
          scratch / (file + ".out"), scratch / (file + ".err"));
    }
    for (Started& import : imports) EXPECT_EQ(import.Wait(), 0);
    const Configuration stored = LoadConfiguration(registry.Store());
    ASSERT_TRUE(stored.applications.has_value());
    EXPECT_EQ(stored.applications->size(), static_cast<std::size_t>(2 * kLines + 1));
    for (const char which : {'A', 'B'}) {
      for (int i = 0; i < kLines; ++i) {
        const std::string line = std::string(1, which) + std::to_string(i) + "=" + which;
        EXPECT_TRUE(Holds(*stored.applications, line)) << line << " was lost";
      }
    }
    EXPECT_TRUE(Holds(*stored.applications, "KEEP=1"));
  }
}

#else

// The Windows registry has no transactions: the runs take turns through the machine-wide lock,
// each with its one-second pause between deleting and creating the key. Without it a run that
// read the key before another's save wrote it, and deletes it after, loses that save: an import
// of many lines, which merges them between its read and its save, started while a set waits in
// its pause.
TEST(ConfigManyWriters, TwoRunsAtOnceKeepBothChanges) {
  constexpr int kLines = 20000;
  const int offsetsMs[] = {500, 650, 800, 950, 1100, 1250};
  TempDir scratch;
  std::vector<std::string> file = {"REGEDIT4", "",
                                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]"};
  for (int i = 0; i < kLines; ++i) file.push_back("\"IMPORTED" + std::to_string(i) + "\"=\"x\"");
  const fs::path import = scratch / "import.reg";
  {
    std::ofstream out(import, std::ios::binary);
    out << CrLfLines(file);
  }
  int round = 0;
  for (const int offsetMs : offsetsMs) {
    SCOPED_TRACE("import started " + std::to_string(offsetMs) + " ms after the set");
    TestRegistryStore registry;
    StoreConfiguration(registry.Store(), {StringList{"KEEP=1"}, std::nullopt, ""});
    ProgramResult results[2];
    const std::string name = "SET" + std::to_string(round);
    std::vector<std::thread> runs;
    const fs::path folders[2] = {scratch / ("set" + std::to_string(round)),
                                 scratch / ("import" + std::to_string(round))};
    for (const fs::path& folder : folders) fs::create_directory(folder);
    runs.emplace_back([&] {
      ProgramRequest request;
      request.args = {"--store", registry.Location(), "set", "applications", name, "v"};
      results[0] = RunProgram(ConfigProgram(), request, folders[0]);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(offsetMs));
    runs.emplace_back([&] {
      ProgramRequest request;
      request.args = {"--store", registry.Location(), "import", import.string()};
      results[1] = RunProgram(ConfigProgram(), request, folders[1]);
    });
    for (std::thread& run : runs) run.join();
    for (const ProgramResult& result : results) EXPECT_EQ(result.status, 0) << result.err;
    const Configuration stored = LoadConfiguration(registry.Store());
    ASSERT_TRUE(stored.applications.has_value());
    EXPECT_TRUE(Holds(*stored.applications, "KEEP=1"));
    EXPECT_TRUE(Holds(*stored.applications, name + "=V")) << "the set was lost";
    EXPECT_EQ(stored.applications->size(), static_cast<std::size_t>(kLines + 2));
    ++round;
  }
}

#endif

}  // namespace
}  // namespace ostrel::testing
