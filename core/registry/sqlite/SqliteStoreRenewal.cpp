#include "core/registry/sqlite/SqliteStoreRenewal.h"

#include <fcntl.h>
#include <grp.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>

#include "core/errors/ConfigError.h"
#include "core/registry/sqlite/FileDescriptor.h"
#include "core/registry/sqlite/SqliteConnection.h"
#include "core/registry/sqlite/SqliteSchema.h"
#include "core/registry/sqlite/SqliteStatement.h"
#include "core/registry/sqlite/SqliteStoreFile.h"
#include "core/registry/sqlite/SqliteTransaction.h"

namespace ostrel {

namespace {

namespace fs = std::filesystem;

constexpr std::chrono::milliseconds kLockTimeout{5000};

[[noreturn]] void Fail(const std::string& doing, const fs::path& path, int error) {
  throw RegistryError(FileFailureText(doing, path, error));
}

// Whether `folder` holds nothing but the store `file`, its side files and what an earlier run
// left of its new files: a folder of the store's own, whose owner and mode may be set.
bool HoldsOnlyTheStore(const fs::path& folder, const fs::path& file) {
  const std::string name = file.filename().string();
  std::error_code error;
  for (const auto& item : fs::directory_iterator(folder, error)) {
    const std::string other = item.path().filename().string();
    if (other != name && !other.starts_with(name + "-") && !other.starts_with(name + ".new")) {
      return false;
    }
  }
  return !error;
}

// Makes `folder` and the folders above it that are missing, each root's with mode 0755, then
// gives `folder` itself the group `gid`: the folder is made now, or is root's and holds nothing
// but the store's files (a folder of root's such as /tmp is never changed). Never through a link
// in its last place.
void MakeFolder(const fs::path& folder, const fs::path& file, gid_t gid) {
  if (folder.has_parent_path() && folder.parent_path() != folder) {
    struct stat above {};
    if (::stat(folder.parent_path().c_str(), &above) != 0) {
      MakeFolder(folder.parent_path(), folder, 0);
    }
  }
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    Fail("create the registry folder", folder, errno);
  }
  const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.Get() < 0) {
    if (errno == ELOOP || errno == ENOTDIR) {
      throw RegistryError("The registry folder " + folder.string() +
                          " is a symbolic link or no folder; it is left as it is");
    }
    Fail("open the registry folder", folder, errno);
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) Fail("open the registry folder", folder, errno);
  if (info.st_uid != 0 || !HoldsOnlyTheStore(folder, file)) {
    throw RegistryError("The registry folder " + folder.string() +
                        " is not root's or holds other files; root makes the store only in a " +
                        "folder of its own, and this one is left as it is");
  }
  if (::fchown(fd.Get(), 0, gid) != 0 || ::fchmod(fd.Get(), 0755) != 0) {
    Fail("set the owner and mode of the registry folder", folder, errno);
  }
}

void Sync(const fs::path& folder) {
  const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() < 0 || ::fsync(fd.Get()) != 0) Fail("write the registry folder", folder, errno);
}

// Removes a side file of `file` that is not root's own plain file with one link: whatever it
// holds is not to be read by anyone. A note says what was removed.
void RemoveForeignSideFiles(const fs::path& file, std::vector<std::string>& notes) {
  for (const char* suffix : kStoreSideFileSuffixes) {
    const fs::path side = StoreSideFile(file, suffix);
    struct stat info {};
    if (::lstat(side.c_str(), &info) != 0) continue;
    if (S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_uid == 0) continue;
    if (::unlink(side.c_str()) != 0) Fail("remove", side, errno);
    notes.push_back("removed " + side.string() + " unread (" +
                    (S_ISREG(info.st_mode) ? std::to_string(info.st_size) + " bytes, " : "") +
                    "of the user " + std::to_string(info.st_uid) + ", " +
                    std::to_string(info.st_nlink) + " link(s)): it was not root's own file");
  }
}

void RemoveIfThere(const fs::path& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail("remove", path, errno);
}

std::string QueryText(SqliteConnection& connection, const char* sql) {
  SqliteStatement statement(connection, sql);
  return statement.Step() ? std::string(statement.ColumnBytes(0)) : std::string();
}

// Fills the new, empty store `fresh` with the content of `old`, or with an empty registry, and
// checks the result.
void FillNewStore(SqliteConnection& fresh, SqliteConnection* old) {
  if (old == nullptr) {
    SqliteTransaction transaction(fresh, SqliteTransaction::Kind::Write);
    CreateRegistrySchema(fresh);
    transaction.Commit();
  } else {
    sqlite3_backup* backup = sqlite3_backup_init(fresh.Handle(), "main", old->Handle(), "main");
    if (backup == nullptr) ThrowSqliteError(fresh, "Cannot copy the registry");
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
      ThrowSqliteError(fresh, "Cannot copy the registry");
    }
  }
  fresh.Execute("PRAGMA journal_mode = DELETE");
  const std::string check = QueryText(fresh, "PRAGMA quick_check");
  if (check != "ok") throw UnusableStoreError(fresh.File(), "its copy is damaged: " + check);
  SqliteTransaction look(fresh, SqliteTransaction::Kind::Read);
  if (CheckRegistrySchema(fresh) != SchemaState::Current) {
    throw RegistryError("The registry's copy " + fresh.File() + " holds no registry");
  }
}

}  // namespace

std::vector<std::string> MakeStoreAnew(const fs::path& file, const std::string& group) {
  if (::geteuid() != 0) {
    throw RegistryError("Only root makes the registry store " + file.string() + " anew");
  }
  std::vector<std::string> notes;
  const struct group* entry = ::getgrnam(group.c_str());
  const gid_t gid = entry != nullptr ? entry->gr_gid : 0;
  const mode_t mode = gid != 0 ? 0664 : 0644;
  if (entry == nullptr) notes.push_back("the group " + group + " does not exist: only root saves");

  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  MakeFolder(folder, file, gid);
  // From here on nobody but root makes, renames or removes a file in the folder.
  RemoveForeignSideFiles(file, notes);

  struct stat info {};
  const bool exists = ::lstat(file.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    throw RegistryError("The registry file " + file.string() +
                        " is a symbolic link or not a plain file; it is left as it is");
  }
  // The old store, held with the write lock until the new one has replaced it, so that no change
  // is made to it meanwhile. Opened for writing: a change of root's that was cut off is undone
  // from its journal first.
  std::optional<SqliteConnection> old;
  std::optional<SqliteTransaction> hold;
  std::optional<SqliteConnection> source;  // read beside the hold: a copy's source must not write
  if (exists) {
    old.emplace(file.string(), SqliteConnection::Mode::ReadWrite, kLockTimeout);
    // A store that another program switched to write-ahead logging is written back whole into
    // the file first; the new store keeps no log.
    sqlite3_exec(old->Handle(), "PRAGMA journal_mode = TRUNCATE", nullptr, nullptr, nullptr);
    if (::lstat(StoreSideFile(file, "-wal").c_str(), &info) == 0) {
      throw RegistryError("The registry file " + file.string() + " is in use by another program " +
                          "in write-ahead-log mode; try again when it is done");
    }
    hold.emplace(*old, SqliteTransaction::Kind::Write);
    try {
      old->CheckFileHeader();
      if (CheckRegistrySchema(*old) != SchemaState::Empty) {
        source.emplace(file.string(), SqliteConnection::Mode::ReadOnly, kLockTimeout);
      }
    } catch (const UnusableStoreFailure&) {
      throw;
    } catch (const RegistryError& failure) {
      throw UnusableStoreError(file, failure.what());
    }
  }

  fs::path fresh = file;
  fresh += ".new";
  const fs::path freshJournal = StoreSideFile(fresh, "-journal");
  for (const fs::path& left : {fresh, freshJournal}) RemoveIfThere(left);
  CreateEmptyFile(fresh, gid, mode, "the new registry file");
  try {
    {
      SqliteConnection connection(fresh.string(), SqliteConnection::Mode::ReadWrite, kLockTimeout);
      FillNewStore(connection, source ? &*source : nullptr);
    }
    RemoveIfThere(freshJournal);
    CreateEmptyFile(freshJournal, gid, mode, "the new registry's journal");
    // The journal first: the old store with a new, empty journal is whole too.
    if (::rename(freshJournal.c_str(), StoreSideFile(file, "-journal").c_str()) != 0) {
      Fail("replace the registry's journal", StoreSideFile(file, "-journal"), errno);
    }
    if (::rename(fresh.c_str(), file.c_str()) != 0) Fail("replace the registry file", file, errno);
  } catch (...) {
    ::unlink(fresh.c_str());
    ::unlink(freshJournal.c_str());
    throw;
  }
  Sync(folder);
  for (const char* suffix : {"-wal", "-shm"}) RemoveIfThere(StoreSideFile(file, suffix));
  return notes;
}

}  // namespace ostrel
