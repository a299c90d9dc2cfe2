#include "core/registry/sqlite/SqliteConnection.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>

#include "core/errors/ConfigError.h"
#include "core/registry/sqlite/SqliteKeptJournalVfs.h"
#include "core/registry/sqlite/SqliteStoreFile.h"

namespace ostrel {

namespace {

int BusyHandler(void* connection, int attempt) {
  return static_cast<SqliteConnection*>(connection)->OnBusy(attempt);
}

std::string Seconds(std::chrono::milliseconds wait) {
  const auto tenths = (wait.count() + 50) / 100;
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text + (tenths == 10 ? " second" : " seconds");
}

}  // namespace

SqliteConnection::SqliteConnection(const std::string& file, Mode mode,
                                   std::chrono::milliseconds busyTimeout)
    : file_(file), busyTimeout_(busyTimeout) {
  const int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                    SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
  // The journal is emptied, never removed, when a change ends or an interrupted one is undone:
  // it is made with the store, and whoever may not make files in the store's folder writes it
  // all the same.
  const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, KeptJournalVfs());
  if (rc != SQLITE_OK) {
    const int code = db_ != nullptr ? sqlite3_extended_errcode(db_) : rc;
    const int error = db_ != nullptr ? sqlite3_system_errno(db_) : 0;
    std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    if (code == SQLITE_CANTOPEN_SYMLINK) CheckStoreFiles(file);
    if (error == EACCES || error == EPERM) {
      throw RegistryError("Cannot read the registry file " + file + ": " +
                          std::generic_category().message(error));
    }
    throw RegistryError("Cannot open the registry file " + file + ": " + message);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_handler(db_, BusyHandler, this);
  // A data set of many values touches many pages; a cache that holds them all keeps a save from
  // spilling half-done pages to the file before it commits. 64 MiB at most, used only as needed.
  sqlite3_exec(db_, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
}

SqliteConnection::~SqliteConnection() { sqlite3_close(db_); }

namespace {

// SQLite's own handle of the main database file. Reading through it, never through a
// descriptor of this program's, keeps the locks SQLite holds in this process.
sqlite3_file* MainFile(sqlite3* db) {
  sqlite3_file* handle = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &handle) != SQLITE_OK) {
    return nullptr;
  }
  return handle;
}

}  // namespace

void SqliteConnection::CheckFileHeader() {
  try {
    CheckStoreFileHeader(file_, MainFile(db_));
    return;
  } catch (const RegistryError&) {
    // Perhaps caught in the middle of another's write: once SQLite holds the file for reading
    // (it may find it no database at all meanwhile), nobody writes it.
  }
  sqlite3_exec(db_, "PRAGMA user_version", nullptr, nullptr, nullptr);
  CheckStoreFileHeader(file_, MainFile(db_));
}

int SqliteConnection::OnBusy(int attempt) {
  // Every change that another finishes raises the file's change counter: while that goes on,
  // this one's turn is coming; a holder that finishes nothing for the whole timeout is stuck or
  // has gone astray.
  const auto now = std::chrono::steady_clock::now();
  const unsigned long counter = StoreChangeCounter(MainFile(db_));
  if (attempt == 0 || counter != lastCounter_) {
    lastCounter_ = counter;
    lastProgress_ = now;
  }
  if (now - lastProgress_ >= busyTimeout_) return 0;
  // Short steps, so that a turn that comes is taken soon.
  std::this_thread::sleep_for(std::chrono::milliseconds(std::min(1 + attempt, 10)));
  return 1;
}

void SqliteConnection::Execute(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    ThrowSqliteError(*this, "Registry store failure");
  }
}

bool SqliteConnection::FailedOnLock() const {
  const int code = sqlite3_errcode(db_) & 0xff;  // the primary code of an extended one
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

std::string SqliteConnection::ErrorMessage() const {
  const std::filesystem::path file(file_);
  const int code = sqlite3_extended_errcode(db_);
  const int error = sqlite3_system_errno(db_);
  if (FailedOnLock()) {
    return "The registry file " + file_ + " is locked by another program, which finished no " +
           "change in " + Seconds(busyTimeout_) + " of waiting; try again when it is done";
  }
  std::filesystem::path journal = file;
  journal += "-journal";
  switch (code & 0xff) {
    case SQLITE_FULL: return FileFailureText("write the registry file", file, ENOSPC);
    case SQLITE_READONLY:
      if (code == SQLITE_READONLY_ROLLBACK) {
        return "The registry file " + file_ + " holds a change that was interrupted; it is " +
               "undone from its journal " + journal.string() + " by the next user who may " +
               "save, until then it cannot be read";
      }
      return StoreNotWritableError(file).what();
    case SQLITE_PERM:
    case SQLITE_AUTH: return StoreNotWritableError(file).what();
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return UnusableStoreError(file, sqlite3_errmsg(db_)).what();
    case SQLITE_CANTOPEN:
      if (error == EACCES || error == EPERM) return StoreNotWritableError(file).what();
      break;
    case SQLITE_IOERR:
      if (error == ENOSPC || error == EDQUOT) {
        return FileFailureText("write the registry file", file, ENOSPC);
      }
      if (code == SQLITE_IOERR_DELETE && error != 0) {
        return FileFailureText("remove the registry's journal", journal, error);
      }
      if (error != 0) {
        return "The registry file " + file_ + " or its journal " + journal.string() +
               " cannot be read or written: " + sqlite3_errmsg(db_) + " (" +
               std::generic_category().message(error) + ")";
      }
      break;
    default: break;
  }
  return sqlite3_errmsg(db_);
}

void ThrowSqliteError(const SqliteConnection& connection, std::string_view what) {
  // A lock is no fault of the statement: the text says only that, and who to wait for.
  if (connection.FailedOnLock()) throw SqliteLockedError(connection.ErrorMessage());
  throw RegistryError(std::string(what) + ": " + connection.ErrorMessage());
}

}  // namespace ostrel
