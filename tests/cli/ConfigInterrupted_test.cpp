// An ostrel-config save killed halfway leaves the data set with its whole old content (Linux:
// the SQLite store's transaction, rolled back from its journal by the next who opens it).

#ifndef _WIN32

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/registry/ProxySetting.h"
#include "tests/cli/ConfigFixture.h"
#include "tests/support/TestRegistryStore.h"

extern char** environ;

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// Whether another connection holds the write lock of the store `file`.
bool WriteLocked(const std::string& file) {
  sqlite3* db = nullptr;
  bool locked = false;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    locked = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_BUSY;
    if (!locked) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
  return locked;
}

long long JournalSize(const std::string& journal) {
  struct stat info {};
  return ::lstat(journal.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

TEST(ConfigInterrupted, AKilledSaveLeavesTheOldDataSetWhole) {
  const struct {
    const char* what;
    std::vector<std::string> args;
  } cases[] = {
      {"set", {"set", "applications", "word", "c:\\word.exe"}},
      {"unset", {"unset", "applications", "notepad"}},
      {"set with an empty value", {"set", "restrictions", "games", ""}},
  };
  for (const auto& c : cases) {
    TestRegistryStore registry;
    StoreConfiguration(registry.Store(),
                       {StringList{"NOTEPAD=C:\\NOTEPAD.EXE", "CALC=C:\\CALC.EXE"},
                        StringList{"GAMES=OFF"}, "p:1"});
    const Configuration before = LoadConfiguration(registry.Store());

    // A reader that stays keeps the save from committing: it has made its changes and waits
    // at its commit for the reader to go.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(registry.Location().c_str(), &reader, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM reg_keys;", nullptr, nullptr, nullptr),
        SQLITE_OK);

    std::vector<std::string> args = {ConfigProgram(), "--store", registry.Location()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ), 0);

    // The save holds the write lock from its read to its commit; its journal holds the old
    // pages once it has changed them.
    const std::string journal = registry.Location() + "-journal";
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!(WriteLocked(registry.Location()) && JournalSize(journal) > 0) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(5ms);
    }
    std::this_thread::sleep_for(200ms);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    ASSERT_TRUE(WIFSIGNALED(status)) << c.what << ": the save ended before it was killed";
    EXPECT_EQ(LoadConfiguration(registry.Store()), before) << c.what;
    // What the killed save left in its journal goes with the next change; the journal itself
    // stays, empty, for the saves after it.
    WriteProxySetting(registry.Store(), "p:2");
    EXPECT_EQ(JournalSize(journal), 0) << c.what << ": the journal kept its pages";
  }
}

}  // namespace
}  // namespace ostrel::testing

#endif
