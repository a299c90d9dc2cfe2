#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "core/errors/ConfigError.h"

struct sqlite3;

namespace ostrel {

// A failure because another program holds the store locked for longer than the busy timeout:
// the file is sound, only in use.
class SqliteLockedError : public RegistryError {
 public:
  using RegistryError::RegistryError;
};

// One open SQLite database connection, closed when this object goes away.
class SqliteConnection {
 public:
  enum class Mode { ReadOnly, ReadWrite };

  // Opens the existing database file `file` (never creates it). Throws RegistryError.
  SqliteConnection(const std::string& file, Mode mode, std::chrono::milliseconds busyTimeout);
  ~SqliteConnection();

  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Runs SQL text without parameters (fixed statements only). Throws RegistryError, or
  // SqliteLockedError.
  void Execute(const char* sql);

  // The connection's last error message; for a store locked by another program, one that says
  // so and names the file.
  std::string ErrorMessage() const;

  // True when the last failure was the lock of another program.
  bool FailedOnLock() const;

  sqlite3* Handle() const { return db_; }

 private:
  std::string file_;
  sqlite3* db_ = nullptr;
};

// A RegistryError whose text is `what`, a colon and the connection's error message; when another
// program holds the store locked, a SqliteLockedError that says so.
[[noreturn]] void ThrowSqliteError(const SqliteConnection& connection, std::string_view what);

}  // namespace ostrel
