// The SQLite store's file: created only by a write, with fixed modes; a file that is no usable
// store is reported and never changed.

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/editor/RegistryListMessages.h"
#include "core/errors/ConfigError.h"
#include "core/pairs/DataSets.h"
#include "core/registry/ProxySetting.h"
#include "core/registry/RegistryKeyRemoval.h"
#include "core/registry/sqlite/SqliteRegistryStore.h"
#include "tests/support/RecordingMessageDialog.h"
#include "tests/support/RegistryContents.h"
#include "tests/support/TempDir.h"

namespace ostrel::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using namespace std::chrono_literals;

constexpr auto kRoot = RegistryRoot::LocalMachine;

// Reads the bytes raw through stream buffer iterators, so whitespace and zero bytes survive and
// two results can be compared for exact equality. A file that cannot be opened gives an empty
// string.
std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file, and makes a file of zero bytes when given an empty string. The stream
// closes on return, so the bytes are in the file before the next reader opens it.
void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on the file directly, as the product or the sqlite3 shell would.
void RunSql(const std::filesystem::path& file, const char* sql) {
  // sqlite3_open makes a missing file, which the case of another program's database relies on. A
  // failed ASSERT here leaves only this helper; the calling test goes on.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Stays null unless sqlite3_exec reports an error. The text is SQLite's own memory, so it is
  // freed by sqlite3_free, which accepts null.
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// The first column of every row of a query, as text.
std::vector<std::string> QueryColumn(const std::filesystem::path& file, const char* sql,
                                     const std::vector<std::string>& parameters = {}) {
  sqlite3* db = nullptr;
  // Opened read-only, so that looking at a store can neither make the file nor change it. The
  // result is not checked here: a failed open shows as a failed prepare below.
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  std::vector<std::string> rows;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      // SQL parameters count from 1 while the vector counts from 0, hence i + 1. SQLITE_TRANSIENT
      // makes SQLite copy the text, and the length -1 ends it at the first zero byte.
      sqlite3_bind_text(statement, static_cast<int>(i + 1), parameters[i].c_str(), -1,
                        SQLITE_TRANSIENT);
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
      // An SQL NULL comes back as a null pointer and is recorded as an empty string. The text
      // belongs to the statement and lasts only until the next step, so it is copied into the
      // rows.
      const auto* text = sqlite3_column_text(statement, 0);
      rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
  } else {
    ADD_FAILURE() << sqlite3_errmsg(db);
  }
  // The statement goes first, because sqlite3_close refuses to close a connection that still has
  // one. After a failed prepare it is null, which finalize accepts.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  // Drops the file type and keeps the permission, setuid, setgid and sticky bits: a regular file's
  // 0100644 becomes 0644, and a folder's 042775 becomes 02775.
  return info.st_mode & 07777;
}

// Once its change is done the store has one side file, its journal, kept empty with the store's
// owner, group and mode, so that no later save needs to make or remove a file; nothing else is
// made.
void ExpectOnlyItsEmptyJournal(const std::filesystem::path& file) {
  // lstat does not follow links, so a symbolic link in place of the store or its journal would be
  // seen as a link and not as the file it points to.
  struct stat store {};
  ASSERT_EQ(::lstat(file.c_str(), &store), 0);
  auto journal = file;
  journal += "-journal";
  struct stat info {};
  ASSERT_EQ(::lstat(journal.c_str(), &info), 0) << journal;
  EXPECT_EQ(info.st_size, 0);
  // The whole mode is compared, file type included, so the journal must be the same kind of file
  // as the store as well as have the same permissions.
  EXPECT_EQ(info.st_mode, store.st_mode);
  EXPECT_EQ(info.st_uid, store.st_uid);
  EXPECT_EQ(info.st_gid, store.st_gid);
  // These two files belong to SQLite's write-ahead logging. Asking for the symlink status also
  // finds a link that points to nothing, which a plain exists would miss.
  for (const char* suffix : {"-wal", "-shm"}) {
    auto side = file;
    side += suffix;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(side))) << side;
  }
}

// Sets the umask for a scope and puts the former one back at its end, also when a failed ASSERT
// leaves the test early. The umask belongs to the whole process, so without this it would leak
// into later tests. Copies are forbidden because each would restore the mask again.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t previous_;
};

TEST(SqliteStoreFile, ReadingAMissingStoreCreatesNothing) {
  TempDir temp;
  const auto file = temp / "var" / "lib" / "ostrel" / "registry.db";
  SqliteRegistryStore store(file);
  RecordingMessageDialog dialog;
  // The list starts with a line of its own, so that the check below can tell a list left alone
  // from one that was emptied.
  StringList lines = {"KEEP=1"};
  LoadRegistryList(store, dialog, kRoot, kApplicationsKeyPath, lines);
  EXPECT_EQ(ReadProxySetting(store), "");
  EXPECT_NO_THROW(RemoveRegistryKey(store, kRestrictionsKeyPath));
  {
    // Asking for write access is not yet a write. Opening or deleting a missing key returns false
    // without throwing, and committing with nothing created must leave the disk untouched.
    auto writer = store.Open(kRoot, AccessMode::Write);
    EXPECT_FALSE(writer->OpenKey(kApplicationsKeyPath));
    EXPECT_FALSE(writer->DeleteKey(kApplicationsKeyPath));
    writer->Commit();
  }
  EXPECT_THAT(lines, ElementsAre("KEEP=1"));
  EXPECT_THAT(dialog.shown, IsEmpty());
  // Looking at the topmost missing folder is enough, since nothing below it can exist without it.
  EXPECT_FALSE(std::filesystem::exists(temp / "var"));
}

TEST(SqliteStoreFile, FirstWriteCreatesFolderAndFileReadableByAllWhateverTheUmask) {
  TempDir temp;
  const auto file = temp / "var" / "lib" / "ostrel" / "registry.db";
  {
    // This mask would cut a requested 0755 to 0700 and 0644 to 0600, so the modes expected below
    // come out only if the store sets them regardless of the umask.
    ScopedUmask mask(077);
    SqliteRegistryStore store(file);
    WriteProxySetting(store, "host:1");
  }
  EXPECT_EQ(ModeOf(temp / "var"), 0755u);
  EXPECT_EQ(ModeOf(temp / "var" / "lib" / "ostrel"), 0755u);
  EXPECT_EQ(ModeOf(file), 0644u);
  ExpectOnlyItsEmptyJournal(file);
  // A new store object, made after the writing one is gone, shows that the value comes from the
  // file and not from memory.
  SqliteRegistryStore store(file);
  EXPECT_EQ(ReadProxySetting(store), "host:1");
}

// A store whose folder must exist (one named by the user) refuses a missing folder, makes
// nothing, and makes its file in a folder that is there.
// The machine's own store, missing with its folder (a restored image, a removal by hand), is
// made by root's first save as the package makes it: the folder only root writes, the store and
// its journal root's (with the group ostrel-admin where it exists); anyone else is told what
// root runs and makes nothing.
TEST(SqliteStoreFile, TheMachinesStoreIsMadeByRootAloneAsThePackageMakesIt) {
  TempDir temp;
  const auto folder = temp / "var" / "ostrel";
  const auto file = folder / "registry.db";
  SqliteRegistryStore store(file, SqliteRegistryStore::kDefaultBusyTimeout, StoreFolders::Package);
  // Both kinds of user are tested, so nothing is skipped: an ordinary user must get the error and
  // leave no folder behind, and root goes on to the checks of owner, group and mode.
  if (::geteuid() != 0) {
    try {
      WriteProxySetting(store, "host:1");
      ADD_FAILURE() << "a user who is not root made the machine's store";
    } catch (const RegistryError& failure) {
      EXPECT_THAT(failure.what(), ::testing::HasSubstr("does not exist; root makes it with "
                                                       "ostrel-config make-store"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    return;
  }
  {
    ScopedUmask mask(077);
    WriteProxySetting(store, "host:1");
  }
  EXPECT_EQ(ReadProxySetting(store), "host:1");
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0755u);
  EXPECT_EQ(info.st_uid, 0u);
  // The folder's group tells which setup the test runs on. A group other than root's must be able
  // to write, giving 0664; the files must then carry that same group, as checked in the loop.
  const mode_t mode = info.st_gid != 0 ? 0664 : 0644;  // 0644 without the group
  for (const std::filesystem::path& made :
       {file, std::filesystem::path(file.string() + "-journal")}) {
    struct stat madeInfo {};
    ASSERT_EQ(::stat(made.c_str(), &madeInfo), 0) << made;
    EXPECT_EQ(madeInfo.st_mode & 07777, mode) << made;
    EXPECT_EQ(madeInfo.st_uid, 0u) << made;
    EXPECT_EQ(madeInfo.st_gid, info.st_gid) << made;
  }
}

TEST(SqliteStoreFile, AStoreThatMustHaveItsFolderMakesNoFolder) {
  TempDir temp;
  SqliteRegistryStore missing(temp / "var" / "registry.db",
                              SqliteRegistryStore::kDefaultBusyTimeout, StoreFolders::MustExist);
  try {
    WriteProxySetting(missing, "host:1");
    // Reached only when the write did not throw; without it, a store that wrongly succeeded would
    // pass through the try block unnoticed.
    ADD_FAILURE() << "the write made a folder";
  } catch (const RegistryError& failure) {
    // The text has two parts parted by a carriage return: the operation that failed, then the
    // cause with the file and the missing folder. It is compared whole, so any change of wording
    // in either part shows here.
    EXPECT_EQ(
        std::string(failure.what()),
        "Failed to create key \\SOFTWARE\\Vantrel\\ostrel\\\rCannot create the registry file " +
            (temp / "var" / "registry.db").string() + ": its folder " + (temp / "var").string() +
            " does not exist");
  }
  EXPECT_FALSE(std::filesystem::exists(temp / "var"));

  const auto file = temp / "registry.db";
  {
    SqliteRegistryStore store(file, SqliteRegistryStore::kDefaultBusyTimeout,
                              StoreFolders::MustExist);
    WriteProxySetting(store, "host:1");
  }
  SqliteRegistryStore store(file);
  EXPECT_EQ(ReadProxySetting(store), "host:1");
}

// In the administrators' folder (group-writable, setgid, as the package makes /var/lib/ostrel)
// the store that its owner makes is group-writable and of the folder's group, so that every
// member can save; elsewhere only its owner writes it. Everyone reads it.
TEST(SqliteStoreFile, AStoreInAGroupWritableFolderIsWritableByTheGroup) {
  // The group's write bit in the folder's mode decides the file's mode: 02775 and 0775 both give
  // 0664, while 0755 gives 0644. The setgid bit matters only for the group check further down.
  const struct {
    const char* name;
    mode_t folderMode;
    mode_t fileMode;
  } cases[] = {
      {"administrators' folder", 02775, 0664},
      {"group-writable folder without setgid", 0775, 0664},
      {"plain folder", 0755, 0644},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir temp;
    const auto folder = temp / "ostrel";
    std::filesystem::create_directory(folder);
    // As root, give the folder a group of its own, so that the files visibly take it over.
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(folder.c_str(), 0, 65534), 0);
    }
    // Set by chmod because the mode that create_directory gives is subject to the umask, which
    // could take away the group's write bit that two of the cases depend on.
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    struct stat folderInfo {};
    ASSERT_EQ(::stat(folder.c_str(), &folderInfo), 0);
    const auto file = folder / "registry.db";
    {
      ScopedUmask mask(077);
      SqliteRegistryStore store(file);
      WriteProxySetting(store, "host:1");
      RecordingMessageDialog dialog;
      // A second change follows the proxy's, so the modes and the empty journal are checked after
      // a save to an existing store and not just after its creation.
      ASSERT_TRUE(SaveRegistryList(store, dialog, kRoot, kApplicationsKeyPath, {"A=1"}, 0ms));
    }
    EXPECT_EQ(ModeOf(file), c.fileMode);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // Only the setgid case (02775 & S_ISGID is 02000) asks for the folder's group. Without that
    // bit Linux gives a new file the group of the process that makes it, so the other cases leave
    // it open.
    if ((c.folderMode & S_ISGID) != 0) {
      EXPECT_EQ(info.st_gid, folderInfo.st_gid);
    }
    ExpectOnlyItsEmptyJournal(file);
  }
}

// The product may read the store as a user of its own, who may not create files in the folder.
TEST(SqliteStoreFile, UserWithoutWriteAccessReadsTheStore) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to read as another user";
  TempDir temp;
  std::filesystem::permissions(temp.Path(), std::filesystem::perms(0755));
  // Opening a file by its path needs the search right in every folder on the way. One closed
  // parent would make the child fail for a reason that has nothing to do with the store, so the
  // test is skipped then.
  for (auto folder = temp.Path().parent_path(); folder != folder.root_path();
       folder = folder.parent_path()) {
    if ((ModeOf(folder) & S_IXOTH) == 0) GTEST_SKIP() << "other users cannot reach " << folder;
  }
  const auto file = temp / "ostrel" / "registry.db";
  {
    // This store leaves its scope before the fork, since an SQLite connection must not be carried
    // over into a child process.
    SqliteRegistryStore store(file);
    WriteProxySetting(store, "host:1");
    RecordingMessageDialog dialog;
    ASSERT_TRUE(SaveRegistryList(store, dialog, kRoot, kApplicationsKeyPath, {"A=1"}, 0ms));
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // A failed expectation in the child would not be counted in the parent, so the child reports
  // through its exit code alone. It leaves by _exit, which runs no destructors, so the temporary
  // folder is left to the parent.
  if (child == 0) {
    constexpr unsigned kNobody = 65534;
    // The group has to change first: once the user is no longer root, the process may not change
    // its group.
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    SqliteRegistryStore store(file);
    RecordingMessageDialog dialog;
    StringList lines;
    LoadRegistryList(store, dialog, kRoot, kApplicationsKeyPath, lines);
    const bool read = ReadProxySetting(store) == "host:1" && lines == StringList{"A=1"};
    ::_exit(read && dialog.shown.empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit code means something only after a normal exit; a child ended by a signal fails here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not read, 2: could not become another user";
}

TEST(SqliteStoreFile, EmptyFileIsARegistryWithoutKeys) {
  TempDir temp;
  const auto file = temp / "registry.db";
  // To SQLite a file of zero bytes is a valid database without tables, so it must be accepted and
  // filled by the first save, unlike the file of a few bytes that is refused as too short.
  WriteFile(file, "");
  SqliteRegistryStore store(file);
  EXPECT_FALSE(KeyExists(store, kProductKeyPath));
  RecordingMessageDialog dialog;
  EXPECT_TRUE(SaveRegistryList(store, dialog, kRoot, kApplicationsKeyPath, {"A=1"}, 0ms));
  EXPECT_EQ(ReadValues(store, kApplicationsKeyPath),
            std::vector<StoredValue>{StringValue("A", "1")});
}

struct Unusable {
  const char* title;
  std::function<void(const std::filesystem::path&)> make;
  const char* reason;                                       // part of the failure's text
  // The default serves the cases that leave it out; the newer schema gives its own text, because
  // its message does not have this form.
  const char* cause = " is not a usable registry store: ";  // what follows the file's name
};

// A store holding the applications, made through the store itself.
void MakeStore(const std::filesystem::path& file) {
  SqliteRegistryStore store(file);
  std::vector<StoredValue> values;
  // With 400 values the store spans several pages, so that cutting the file in half keeps its
  // header and loses pages of content. It is then found to be truncated and not too short.
  for (int i = 0; i < 400; ++i) values.push_back(StringValue("NAME" + std::to_string(i), "v"));
  PutValues(store, kApplicationsKeyPath, values);
}

TEST(SqliteStoreFile, FileThatIsNoUsableStoreIsReportedAndNeverChanged) {
  // The cases fail at different depths. The text "SQLite format 3" is 15 bytes, less than SQLite's
  // 100-byte header; the truncated store has a whole header but too few pages; the last three are
  // sound databases whose version or tables are wrong.
  const std::vector<Unusable> cases = {
      {"garbage", [](const auto& file) { WriteFile(file, std::string(4096, 'x')); },
       "not an SQLite database"},
      {"shorter than a header", [](const auto& file) { WriteFile(file, "SQLite format 3"); },
       "too short"},
      {"truncated store",
       [](const auto& file) {
         MakeStore(file);
         const std::string whole = Contents(file);
         WriteFile(file, whole.substr(0, whole.size() / 2));
       },
       "truncated"},
      {"newer schema",
       [](const auto& file) {
         MakeStore(file);
         // One above the version 1 that the store itself writes, which makes this the smallest
         // version that counts as newer.
         RunSql(file, "PRAGMA user_version = 2");
       },
       "newer schema version 2",
       " has the newer schema version 2 of a later version of the "
       "program; it is left as it is"},
      {"another program's database",
       [](const auto& file) { RunSql(file, "CREATE TABLE settings(k TEXT, v TEXT)"); },
       "not a registry store"},
      {"tables missing",
       [](const auto& file) {
         MakeStore(file);
         // The schema version and the other table stay as they were, so only a look at the tables
         // themselves can find this out.
         RunSql(file, "DROP TABLE reg_values");
       },
       "lacks its tables"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TempDir temp;
    const auto file = temp / "registry.db";
    c.make(file);
    // Taken before a store object exists, so that the comparison at the end covers everything done
    // through it, the refused writes included.
    const std::string before = Contents(file);
    SqliteRegistryStore store(file);

    try {
      store.Open(kRoot, AccessMode::Read);
      ADD_FAILURE() << "opened for reading";
    } catch (const RegistryError& failure) {
      EXPECT_THAT(failure.what(), HasSubstr(c.reason));
    }
    // A file that is no usable store is refused on opening for either mode, before any key is
    // touched.
    EXPECT_THROW(store.Open(kRoot, AccessMode::Write), RegistryError);

    RecordingMessageDialog dialog;
    StringList lines = {"KEEP=1"};
    LoadRegistryList(store, dialog, kRoot, kApplicationsKeyPath, lines);
    EXPECT_THAT(lines, ElementsAre("KEEP=1"));
    EXPECT_FALSE(SaveRegistryList(store, dialog, kRoot, kApplicationsKeyPath, {"A=1"}, 0ms));
    // Each message keeps its own first line and names the cause on the next.
    const std::string cause = "\rThe registry file " + file.string() + c.cause;
    // One message comes from the load and one from the save, in that order. The proxy calls below
    // take no dialog and so can add none.
    ASSERT_EQ(dialog.shown.size(), 2u);
    EXPECT_THAT(dialog.shown[0].text, StartsWith("Error reading from registry" + cause));
    EXPECT_THAT(dialog.shown[1].text,
                StartsWith("Could not delete old registry settings." + cause));
    EXPECT_THAT(dialog.shown[1].text, HasSubstr(c.reason));
    // Reading the proxy hides the failure and gives an empty string, the same answer as for a
    // missing store; writing it throws, so that a lost setting is noticed.
    EXPECT_EQ(ReadProxySetting(store), "");
    try {
      WriteProxySetting(store, "host:1");
      ADD_FAILURE() << "proxy written";
    } catch (const RegistryError& failure) {
      EXPECT_THAT(failure.what(),
                  StartsWith("Failed to create key \\SOFTWARE\\Vantrel\\ostrel\\" + cause));
    }
    EXPECT_THROW(RemoveRegistryKey(store, kApplicationsKeyPath), RegistryError);

    EXPECT_EQ(Contents(file), before) << "the file was changed";
  }
}

TEST(SqliteStoreFile, NamesAreBoundNeverSpliced) {
  TempDir temp;
  SqliteRegistryStore store(temp / "registry.db");
  const std::vector<std::string> names = {
      "it's", "say \"x\"",          "a'); DROP TABLE reg_values; --",
      "%_*",  "\xff\xfe not UTF-8", "back\\slash",
  };
  std::vector<StoredValue> values;
  // Each name is also its own data, so a value that ended up under the wrong name would show in
  // the comparison.
  for (const auto& name : names) values.push_back(StringValue(name, name));
  PutValues(store, "\\Odd'Key\"", values);
  // The key is read back in another letter case than it was written in, which also shows that
  // quotes do not disturb the matching of names.
  EXPECT_EQ(ReadValues(store, "\\odd'key\""), values);
  // A LIKE pattern in a name matches nothing but itself.
  auto reader = store.Open(kRoot, AccessMode::Read);
  ASSERT_TRUE(reader->OpenKeyReadOnly("\\Odd'Key\""));
  // As a LIKE pattern, "%" would match every value stored above. Compared as a plain name it
  // equals none of them, so there is no result.
  EXPECT_FALSE(reader->GetDataInfo("%").has_value());
}

TEST(SqliteStoreFile, EmptyPathNamesMakeNoNamelessKeys) {
  TempDir temp;
  const auto file = temp / "registry.db";
  SqliteRegistryStore store(file);
  // The doubled and trailing backslashes must lead to the very key that the constant names, which
  // is why the value can be read back through it.
  PutValues(store, "\\\\SOFTWARE\\\\Vantrel\\ostrel\\\\applications\\", {StringValue("A", "1")});
  EXPECT_EQ(ReadValues(store, kApplicationsKeyPath),
            std::vector<StoredValue>{StringValue("A", "1")});
  EXPECT_THAT(QueryColumn(file, "SELECT count(*) FROM reg_keys WHERE name = ''"), ElementsAre("0"));
  auto writer = store.Open(kRoot, AccessMode::Write);
  // A path without names stands for the root itself, and deleting that is refused with false and
  // not with an exception.
  EXPECT_FALSE(writer->DeleteKey("\\")) << "the root stays";
  EXPECT_FALSE(writer->DeleteKey(""));
}

// The product relies on a key's values lying together by id, in their order.
TEST(SqliteStoreFile, ValueIdsFollowTheKeyAndTheOrderAcrossAccessors) {
  TempDir temp;
  const auto file = temp / "registry.db";
  SqliteRegistryStore store(file);
  PutValues(store, "\\One", {StringValue("b", "1"), StringValue("a", "2")});
  PutValues(store, "\\Two", {StringValue("x", "3")});
  // Key One is written again after Two, so ids handed out simply by time would put "c" behind "x".
  // "B" is the same name as "b": it replaces the data 1 by 5 but keeps the first spelling and the
  // first place.
  PutValues(store, "\\One", {StringValue("c", "4"), StringValue("B", "5")});
  EXPECT_EQ(ReadValues(store, "\\One"),
            (std::vector<StoredValue>{StringValue("b", "5"), StringValue("a", "2"),
                                      StringValue("c", "4")}));
  // The upper 32 bits of a value's id hold its key's id, and the lower bits its place in the key.
  // Place 3 in key 5 would be 5 * 4294967296 + 3 = 21474836483, and shifting that right by 32
  // gives 5 again.
  EXPECT_THAT(QueryColumn(file, "SELECT count(*) FROM reg_values WHERE id >> 32 != key"),
              ElementsAre("0"));
}

// The queries docs/registry-store.md gives the product for reading the registry, as written
// there.
TEST(SqliteStoreFile, ProductFindsItsValuesByTheDocumentedQueries) {
  TempDir temp;
  const auto file = temp / "registry.db";
  {
    SqliteRegistryStore store(file);
    // Keys first written in other letter cases are the same keys.
    PutValues(store, "\\software\\VANTREL\\Ostrel\\Applications",
              {{"OLD", RegType::Dword, std::string(4, '\0')}});
    RecordingMessageDialog dialog;
    ASSERT_TRUE(SaveRegistryList(store, dialog, kRoot, kApplicationsKeyPath,
                                 {"NOTEPAD=C:\\NOTEPAD.EXE", "CALC=CALC.EXE"}, 0ms));
    // Stored without a closing zero byte, this value takes the query's WHEN 0 branch, which uses
    // the data whole.
    PutValues(store, kApplicationsKeyPath, {{"RAW", RegType::String, "NO ZERO"}});
    WriteProxySetting(store, "host:8080");
  }
  // The joins climb from the applications key through its parents to the row with id 1, comparing
  // folded names so that letter case does not matter. Data is cut before its first zero byte: for
  // CALC.EXE and a zero, instr gives 9 and substr takes 8 bytes.
  const char* applications =
      "SELECT v.name || '=' || CAST(CASE instr(v.data, x'00') WHEN 0 THEN v.data\n"
      "                                ELSE substr(v.data, 1, instr(v.data, x'00') - 1) END AS "
      "TEXT)\n"
      "FROM reg_values v\n"
      "JOIN reg_keys a ON v.key = a.id AND a.folded = 'applications'\n"
      "JOIN reg_keys o ON a.parent = o.id AND o.folded = 'ostrel'\n"
      "JOIN reg_keys m ON o.parent = m.id AND m.folded = 'vantrel'\n"
      "JOIN reg_keys s ON m.parent = s.id AND s.folded = 'software' AND s.parent = 1\n"
      "WHERE v.type IN (1, 2)\n"
      "ORDER BY v.id;";
  // OLD is missing because the save replaced the key's content, and RAW comes last because it was
  // added after the save.
  EXPECT_THAT(QueryColumn(file, applications),
              ElementsAre("NOTEPAD=C:\\NOTEPAD.EXE", "CALC=CALC.EXE", "RAW=NO ZERO"));
  // The proxy is a value of the ostrel key itself, so this query climbs one level less and picks
  // the value by its folded name.
  const char* proxy =
      "SELECT CAST(CASE instr(v.data, x'00') WHEN 0 THEN v.data\n"
      "                   ELSE substr(v.data, 1, instr(v.data, x'00') - 1) END AS TEXT)\n"
      "FROM reg_values v\n"
      "JOIN reg_keys o ON v.key = o.id AND o.folded = 'ostrel'\n"
      "JOIN reg_keys m ON o.parent = m.id AND m.folded = 'vantrel'\n"
      "JOIN reg_keys s ON m.parent = s.id AND s.folded = 'software' AND s.parent = 1\n"
      "WHERE v.folded = 'proxy' AND v.type IN (1, 2);";
  EXPECT_THAT(QueryColumn(file, proxy), ElementsAre("host:8080"));
  EXPECT_THAT(QueryColumn(file, "PRAGMA user_version"), ElementsAre("1"));
  // Write-ahead logging is recorded in the file and would be reported here by a new connection;
  // "delete" shows that the store did not switch it on.
  EXPECT_THAT(QueryColumn(file, "PRAGMA journal_mode"), ElementsAre("delete"));
}

}  // namespace
}  // namespace ostrel::testing
