// A process killed at any moment of a save leaves the key with its old content or its new one,
// never a mix, and the store file intact.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/editor/RegistryListMessages.h"
#include "core/registry/sqlite/SqliteRegistryStore.h"
#include "tests/core/registry/sqlite/StoreChecks.h"
#include "tests/support/RecordingMessageDialog.h"
#include "tests/support/RegistryContents.h"
#include "tests/support/TempDir.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kKey = "\\SOFTWARE\\Vantrel\\ostrel\\applications";

// Two data sets of different sizes and names, so that any mix of them shows.
StringList Generation(char which) {
  StringList lines;
  const int count = which == 'A' ? 300 : 220;
  for (int i = 0; i < count; ++i) {
    lines.push_back(std::string(1, which) + "NAME" + std::to_string(i) + "=" + which + "VALUE" +
                    std::to_string(i));
  }
  return lines;
}

std::vector<StoredValue> Stored(const StringList& lines) {
  std::vector<StoredValue> values;
  for (const auto& line : lines) {
    const auto eq = line.find('=');
    values.push_back(StringValue(line.substr(0, eq), line.substr(eq + 1)));
  }
  return values;
}

// The child: saves A, B, A, ... until it is killed.
[[noreturn]] void SaveForever(const std::filesystem::path& file) {
  SqliteRegistryStore store(file);
  RecordingMessageDialog dialog;
  const StringList a = Generation('A');
  const StringList b = Generation('B');
  for (bool first = true;; first = !first) {
    SaveRegistryList(store, dialog, RegistryRoot::LocalMachine, kKey, first ? b : a, 1ms);
  }
}

TEST(SqliteKill, KilledSaveLeavesTheOldOrTheNewKeyWhole) {
  TempDir temp;
  const auto file = temp / "registry.db";
  const std::vector<StoredValue> a = Stored(Generation('A'));
  const std::vector<StoredValue> b = Stored(Generation('B'));
  // Kills land anywhere within the first few saves, however long a save takes on this machine.
  std::chrono::steady_clock::duration saveTime{};
  {
    SqliteRegistryStore store(file);
    RecordingMessageDialog dialog;
    const auto start = std::chrono::steady_clock::now();
    for (const char which : {'B', 'A'}) {
      ASSERT_TRUE(SaveRegistryList(store, dialog, RegistryRoot::LocalMachine, kKey,
                                   Generation(which), 1ms));
    }
    saveTime = (std::chrono::steady_clock::now() - start) / 2;
  }
  const auto longest = std::max<long long>(
      5, std::chrono::duration_cast<std::chrono::milliseconds>(saveTime * 3).count());

  std::mt19937 random(20261222);
  std::uniform_int_distribution<long long> delayMs(1, longest);
  int sawA = 0;
  int sawB = 0;
  constexpr int kKills = 60;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(file);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended on its own";

    ASSERT_EQ(IntegrityOf(file), "ok") << "after kill " << kill;
    SqliteRegistryStore store(file);
    const auto values = ReadValues(store, kKey);
    ASSERT_TRUE(values.has_value()) << "the key vanished, after kill " << kill;
    if (*values == a) {
      ++sawA;
    } else if (*values == b) {
      ++sawB;
    } else {
      FAIL() << "a mix of " << values->size() << " values after kill " << kill;
    }
  }
  // Both contents were seen, so the kills did land at different moments of the saves.
  EXPECT_GT(sawA, 0);
  EXPECT_GT(sawB, 0);
}

}  // namespace
}  // namespace ostrel::testing
