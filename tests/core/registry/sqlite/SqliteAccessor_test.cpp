// What the SQLite store's accessors do beyond what every registry does: readers that change
// nothing, and writers that exclude each other while readers go on seeing the last commit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/editor/RegistryListMessages.h"
#include "core/errors/ConfigError.h"
#include "core/pairs/DataSets.h"
#include "core/registry/sqlite/SqliteRegistryStore.h"
#include "tests/support/RecordingMessageDialog.h"
#include "tests/support/RegistryContents.h"
#include "tests/support/TempDir.h"

namespace ostrel::testing {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;

constexpr auto kRoot = RegistryRoot::LocalMachine;

std::string FailureOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const RegistryError& failure) {
    return failure.what();
  }
  return "no failure";
}

TEST(SqliteAccessor, ReaderRefusesEveryChangeWithTheRegistryTexts) {
  TempDir temp;
  SqliteRegistryStore store(temp / "registry.db");
  PutValues(store, kApplicationsKeyPath, {StringValue("A", "1")});
  {
    auto reader = store.Open(kRoot, AccessMode::Read);
    EXPECT_FALSE(reader->OpenKey(kApplicationsKeyPath)) << "no all-access key from a reader";
    EXPECT_FALSE(reader->CreateKey("\\New"));
    EXPECT_FALSE(reader->DeleteKey(kApplicationsKeyPath));
    EXPECT_EQ(FailureOf([&] { reader->WriteString("\\SOFTWARE\\New\\", "v", "x"); }),
              "Failed to create key \\SOFTWARE\\New\\\rThe registry was opened for reading");
    ASSERT_TRUE(reader->OpenKeyReadOnly(kApplicationsKeyPath));
    EXPECT_EQ(FailureOf([&] { reader->WriteData("v", RegType::Binary, "x"); }),
              "Failed to set data for 'v'\rThe registry was opened for reading");
    reader->Commit();
  }
  EXPECT_EQ(ReadValues(store, kApplicationsKeyPath),
            std::vector<StoredValue>{StringValue("A", "1")});
  EXPECT_FALSE(KeyExists(store, "\\New"));
}

TEST(SqliteAccessor, SecondWriterWaitsThenGivesUpWhileReadersSeeTheLastCommit) {
  TempDir temp;
  const auto file = temp / "registry.db";
  SqliteRegistryStore store(file);
  PutValues(store, kApplicationsKeyPath, {StringValue("OLD", "1")});

  auto writer = store.Open(kRoot, AccessMode::Write);
  ASSERT_TRUE(writer->DeleteKey(kApplicationsKeyPath));
  writer->WriteString(kApplicationsKeyPath, "NEW", "2");

  SqliteRegistryStore impatient(file, 100ms);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(impatient.Open(kRoot, AccessMode::Write), RegistryError);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms) << "it waited for the lock";

  RecordingMessageDialog dialog;
  EXPECT_FALSE(SaveRegistryList(impatient, dialog, kRoot, kApplicationsKeyPath, {"X=1"}, 0ms));
  // The store is sound, only in use: the message says so, and for which file.
  EXPECT_THAT(dialog.Texts(), ElementsAre("Could not delete old registry settings.\rThe registry "
                                          "file " +
                                          file.string() +
                                          " is locked by another "
                                          "program, which finished no change in 0.1 seconds "
                                          "of waiting; try again when it is done"));

  StringList lines;
  LoadRegistryList(impatient, dialog, kRoot, kApplicationsKeyPath, lines);
  EXPECT_THAT(lines, ElementsAre("OLD=1")) << "the save under way is not seen";

  writer->Commit();
  writer.reset();
  LoadRegistryList(impatient, dialog, kRoot, kApplicationsKeyPath, lines);
  EXPECT_THAT(lines, ElementsAre("NEW=2"));
  EXPECT_EQ(dialog.shown.size(), 1u);
}

// Whether another process gets the write lock of `file` at once: the sqlite3 shell, a program
// of its own (a child forked from this one would share this one's view of SQLite's locks).
bool OtherProcessGetsTheLock(const std::filesystem::path& file) {
  const std::string command =
      "sqlite3 '" + file.string() + "' 'BEGIN IMMEDIATE; ROLLBACK;' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// POSIX locks belong to the process: a descriptor of the store file that this program opened
// and closed itself would drop the locks SQLite holds for another accessor. Every look at the
// file goes through SQLite's own handle.
TEST(SqliteAccessor, AccessorsThatComeAndGoKeepAnotherOnesWriteLock) {
  TempDir temp;
  const auto file = temp / "registry.db";
  SqliteRegistryStore store(file, 100ms);
  PutValues(store, kApplicationsKeyPath, {StringValue("OLD", "1")});
  auto writer = store.Open(kRoot, AccessMode::Write);
  ASSERT_TRUE(writer->DeleteKey(kApplicationsKeyPath));
  ASSERT_FALSE(OtherProcessGetsTheLock(file));
  {
    RecordingMessageDialog dialog;
    StringList lines;
    LoadRegistryList(store, dialog, kRoot, kApplicationsKeyPath, lines);
    EXPECT_THAT(lines, ElementsAre("OLD=1"));
    EXPECT_THROW(store.Open(kRoot, AccessMode::Write), RegistryError) << "waits, then gives up";
  }
  EXPECT_FALSE(OtherProcessGetsTheLock(file)) << "the write lock went with another accessor";
  writer->Commit();
}

}  // namespace
}  // namespace ostrel::testing
