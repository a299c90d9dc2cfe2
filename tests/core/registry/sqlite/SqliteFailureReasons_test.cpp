// A failed save names its cause, as the real store finds it: missing rights (with what would
// give them), a file that is no store, a store that another program holds locked.

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/editor/RegistryListMessages.h"
#include "core/pairs/DataSets.h"
#include "core/registry/sqlite/SqliteRegistryStore.h"
#include "tests/support/RecordingMessageDialog.h"
#include "tests/support/RegistryContents.h"
#include "tests/support/TempDir.h"

namespace ostrel::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kRoot = RegistryRoot::LocalMachine;
constexpr const char* kRightsHint = "; saving needs membership of the group ostrel-admin, or root";
constexpr unsigned kNobody = 65534;

struct Cause {
  const char* title;
  // Prepares the folder (as the test's own user) and returns the store file to save to.
  std::function<fs::path(const fs::path& folder)> make;
  bool withoutRights;  // saved as a user without rights: root becomes nobody
  bool locked;         // a second connection holds the store's write lock meanwhile
  // The message, with FILE standing for the store file and FOLDER for its folder.
  std::string shown;
};

std::string Filled(std::string text, const fs::path& file) {
  for (const auto& [name, value] :
       {std::pair<std::string, std::string>{"FILE", file.string()},
        std::pair<std::string, std::string>{"FOLDER", file.parent_path().string()}}) {
    for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at)) {
      text.replace(at, name.size(), value);
      at += value.size();
    }
  }
  return text;
}

fs::path MakeStore(const fs::path& file) {
  SqliteRegistryStore store(file);
  PutValues(store, kApplicationsKeyPath, {StringValue("OLD", "1")});
  return file;
}

// Saves one pair to `file` in a child process, as the case says, and returns the messages
// shown there, one per line; "\x01" and a reason when the child could not be set up.
std::string SaveInChild(const Cause& cause, const fs::path& file) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "\x01no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "\x01no child";
  if (child == 0) {
    ::close(pipeEnds[0]);
    auto answer = [&](const std::string& text) {
      [[maybe_unused]] const auto written = ::write(pipeEnds[1], text.data(), text.size());
      ::_exit(0);
    };
    if (cause.withoutRights && ::geteuid() == 0 &&
        (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      answer("\x01could not become another user");
    }
    sqlite3* holder = nullptr;
    if (cause.locked &&
        (sqlite3_open(file.c_str(), &holder) != SQLITE_OK ||
         sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)) {
      answer("\x01could not take the lock");
    }
    SqliteRegistryStore store(file, 100ms);
    RecordingMessageDialog dialog;
    const bool saved = SaveRegistryList(store, dialog, kRoot, kApplicationsKeyPath, {"A=1"}, 0ms);
    std::string shown = saved ? "saved" : "";
    for (const auto& text : dialog.Texts()) shown += (shown.empty() ? "" : "\n") + text;
    sqlite3_close(holder);
    answer(shown);
  }
  ::close(pipeEnds[1]);
  std::string shown;
  char buffer[512];
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    shown.append(buffer, got);
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "\x01the child failed";
  return shown;
}

TEST(SqliteFailureReasons, AFailedSaveNamesItsCauseAfterItsOwnLine) {
  TempDir temp;
  // A user without rights must reach the temporary folder to be refused inside it.
  fs::permissions(temp.Path(), fs::perms(0755));
  for (auto folder = temp.Path().parent_path(); folder != folder.root_path();
       folder = folder.parent_path()) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) {
      GTEST_SKIP() << "other users cannot reach " << folder;
    }
  }
  const Cause causes[] = {
      {"a folder without rights",
       [](const fs::path& folder) {
         fs::create_directory(folder / "var");
         fs::permissions(folder / "var", fs::perms(0555));
         return folder / "var" / "ostrel" / "registry.db";
       },
       true, false,
       std::string("Could not create registry key.\rCannot create the registry folder FOLDER: "
                   "Permission denied") +
           kRightsHint},
      {"a read-only file",
       [](const fs::path& folder) {
         const fs::path file = MakeStore(folder / "registry.db");
         fs::permissions(file, fs::perms(0444));
         return file;
       },
       true, false,
       std::string("Could not delete old registry settings.\rCannot write the registry file "
                   "FILE: Permission denied") +
           kRightsHint},
      {"a garbage file",
       [](const fs::path& folder) {
         std::ofstream(folder / "registry.db", std::ios::binary) << std::string(4096, 'x');
         return folder / "registry.db";
       },
       false, false,
       "Could not delete old registry settings.\rThe registry file FILE is not a usable registry "
       "store: it is not an SQLite database"},
      {"a store this user may not read",
       [](const fs::path& folder) {
         const fs::path file = MakeStore(folder / "registry.db");
         fs::permissions(file, fs::perms(0600));
         return file;
       },
       true, false,
       "Could not delete old registry settings.\rCannot read the registry file FILE: Permission "
       "denied"},
      {"a store of a newer schema",
       [](const fs::path& folder) {
         const fs::path file = MakeStore(folder / "registry.db");
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         return file;
       },
       false, false,
       "Could not delete old registry settings.\rThe registry file FILE has the newer schema "
       "version 2 of a later version of the program; it is left as it is"},
      {"a lock held by a second connection",
       [](const fs::path& folder) { return MakeStore(folder / "registry.db"); }, false, true,
       "Could not delete old registry settings.\rThe registry file FILE is locked by another "
       "program, which finished no change in 0.1 seconds of waiting; try again when it is done"},
  };
  for (const Cause& cause : causes) {
    SCOPED_TRACE(cause.title);
    const fs::path folder = temp / cause.title;
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms(0755));
    const fs::path file = cause.make(folder);
    const std::string shown = SaveInChild(cause, file);
    ASSERT_FALSE(!shown.empty() && shown[0] == '\x01') << shown.substr(1);
    EXPECT_EQ(shown, Filled(cause.shown, file));
  }
}

// A file system of a fixed size, mounted for the test's time (root only).
class SmallFileSystem {
 public:
  SmallFileSystem(const fs::path& folder, const char* size) : folder_(folder) {
    fs::create_directory(folder_);
    const std::string mount = "mount -t tmpfs -o size=" + std::string(size) + " tmpfs '" +
                              folder_.string() + "' 2>/dev/null";
    mounted_ = std::system(mount.c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) static_cast<void>(std::system(("umount '" + folder_.string() + "'").c_str()));
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool Mounted() const { return mounted_; }

 private:
  fs::path folder_;
  bool mounted_ = false;
};

// Fills the file system of `folder` up to the last byte.
void FillUp(const fs::path& filler) {
  std::ofstream out(filler, std::ios::binary);
  const std::string block(4096, 'x');
  while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
  }
}

// A save on a full disk says so, keeps the old content whole, and leaves no journal behind nor a
// store grown by the pages it could not finish; once there is room it succeeds.
TEST(SqliteFailureReasons, AFullDiskIsNamedAndLeavesNothingBehind) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
  TempDir temp;
  SmallFileSystem disk(temp / "disk", "512k");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a file system here";
  const fs::path file = temp / "disk" / "registry.db";
  SqliteRegistryStore store(file);
  PutValues(store, kApplicationsKeyPath, {StringValue("OLD", "1")});
  FillUp(temp / "disk" / "filler");
  const auto sizeBefore = fs::file_size(file);

  StringList many;
  for (int i = 0; i < 4000; ++i)
    many.push_back("NAME" + std::to_string(i) + "=" + std::string(80, 'v'));
  RecordingMessageDialog dialog;
  EXPECT_FALSE(SaveRegistryList(store, dialog, kRoot, kApplicationsKeyPath, many, 0ms));
  ASSERT_EQ(dialog.shown.size(), 1u);
  EXPECT_THAT(dialog.shown[0].text, ::testing::HasSubstr("Cannot write the registry file " +
                                                         file.string() + ": the disk is full"));
  EXPECT_EQ(ReadValues(store, kApplicationsKeyPath),
            std::vector<StoredValue>{StringValue("OLD", "1")});
  // The journal is kept, emptied; nothing else is left.
  EXPECT_EQ(fs::file_size(file.string() + "-journal"), 0u);
  for (const char* suffix : {"-wal", "-shm"}) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(file.string() + suffix))) << suffix;
  }
  EXPECT_EQ(fs::file_size(file), sizeBefore);

  fs::remove(temp / "disk" / "filler");
  dialog.shown.clear();
  EXPECT_TRUE(SaveRegistryList(store, dialog, kRoot, kApplicationsKeyPath, {"NEW=2"}, 0ms));
  EXPECT_EQ(ReadValues(store, kApplicationsKeyPath),
            std::vector<StoredValue>{StringValue("NEW", "2")});
}

}  // namespace
}  // namespace ostrel::testing
