/*
 * Registers a copy of SQLite's unix VFS whose delete call truncates names ending in "-journal" and
 * hands every other name to the original.
 */
#include "core/registry/sqlite/SqliteKeptJournalVfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace ostrel {

namespace {

constexpr const char* kName = "ostrel-kept-journal";

sqlite3_vfs* Base() { return sqlite3_vfs_find("unix"); }

int EmptyJournal(sqlite3_vfs* vfs, const char* name, int syncFolder) {
  if (!std::string_view(name).ends_with("-journal"))
    return Base()->xDelete(Base(), name, syncFolder);
  static_cast<void>(vfs);
  // Without O_CREAT a missing journal stays missing and gets its own result code; O_NOFOLLOW
  // refuses a symbolic link.
  const int fd = ::open(name, O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? SQLITE_IOERR_DELETE_NOENT : SQLITE_IOERR_DELETE;
  // The journal itself is synced, not its folder, whose entry for it does not change.
  const bool emptied = ::ftruncate(fd, 0) == 0 && (syncFolder == 0 || ::fsync(fd) == 0);
  ::close(fd);
  return emptied ? SQLITE_OK : SQLITE_IOERR_DELETE;
}

sqlite3_vfs* Register() {
  // Static because SQLite keeps the pointer it is given at registration.
  static sqlite3_vfs vfs = [] {
    sqlite3_vfs copy = *Base();
    copy.zName = kName;
    copy.pNext = nullptr;
    copy.xDelete = EmptyJournal;
    return copy;
  }();
  sqlite3_vfs_register(&vfs, 0);
  return &vfs;
}

}  // namespace

const char* KeptJournalVfs() {
  static sqlite3_vfs* registered = Register();
  return registered->zName;
}

}  // namespace ostrel
