#include "core/posix/SqliteConnection.h"

#include <sqlite3.h>

#include "core/ConfigError.h"

namespace ostrel {

SqliteConnection::SqliteConnection(const std::string& file, Mode mode,
                                   std::chrono::milliseconds busyTimeout) {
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
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error != nullptr ? error : ErrorMessage();
    sqlite3_free(error);
    throw RegistryError("Registry store failure: " + message);
  }
}

std::string SqliteConnection::ErrorMessage() const { return sqlite3_errmsg(db_); }

void ThrowSqliteError(const SqliteConnection& connection, std::string_view what) {
  throw RegistryError(std::string(what) + ": " + connection.ErrorMessage());
}

}  // namespace ostrel
