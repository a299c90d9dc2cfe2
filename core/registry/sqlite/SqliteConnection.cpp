#include "core/registry/sqlite/SqliteConnection.h"

#include <sqlite3.h>

#include "core/errors/ConfigError.h"

namespace ostrel {

SqliteConnection::SqliteConnection(const std::string& file, Mode mode,
                                   std::chrono::milliseconds busyTimeout)
    : file_(file) {
  const int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                    SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw RegistryError("Cannot open the registry file " + file + ": " + message);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout.count()));
  // A data set of many values touches many pages; a cache that holds them all keeps a save from
  // spilling half-done pages to the log before it commits. 64 MiB at most, used only as needed.
  sqlite3_exec(db_, "PRAGMA cache_size = -65536", nullptr, nullptr,
               nullptr);
}

SqliteConnection::~SqliteConnection() { sqlite3_close(db_); }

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
  if (FailedOnLock()) {
    return "The registry file " + file_ + " is locked by another program; try again when it is done";
  }
  return sqlite3_errmsg(db_);
}

void ThrowSqliteError(const SqliteConnection& connection, std::string_view what) {
  // A lock is no fault of the statement: the text says only that, and who to wait for.
  if (connection.FailedOnLock()) throw SqliteLockedError(connection.ErrorMessage());
  throw RegistryError(std::string(what) + ": " + connection.ErrorMessage());
}

}  // namespace ostrel
