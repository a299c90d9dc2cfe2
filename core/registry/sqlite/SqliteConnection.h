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
//
// The file is opened without following a symbolic link (SQLite's unix VFS opens its journal
// and log files without following one as well). A connection that finds the store locked by
// another waits for its turn: as long as the others go on finishing changes, and for
// `busyTimeout` after the last change it saw finished; only then does it fail.
class SqliteConnection {
 public:
  enum class Mode { ReadOnly, ReadWrite };

  // Opens the existing database file `file` (never creates it). Throws RegistryError; for a file
  // this user may not read, "Permission denied".
  SqliteConnection(const std::string& file, Mode mode, std::chrono::milliseconds busyTimeout);
  ~SqliteConnection();

  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Runs SQL text without parameters (fixed statements only). Throws RegistryError, or
  // SqliteLockedError.
  void Execute(const char* sql);

  // The connection's last error message, naming its cause: a store locked by another program
  // (with what was waited for), a full disk, missing rights, a link, a damaged file.
  std::string ErrorMessage() const;

  // True when the last failure was the lock of another program.
  bool FailedOnLock() const;

  sqlite3* Handle() const { return db_; }
  const std::string& File() const { return file_; }

  // Checks the store file's header (CheckStoreFileHeader) through SQLite's own handle of it.
  // Before SQLite holds the file for reading a writer may be in the middle of writing it, so a
  // header that looks wrong is looked at again once SQLite holds it: call it inside a
  // transaction. Throws RegistryError.
  void CheckFileHeader();

  // Waits for another's lock; see the class comment. Called by SQLite.
  int OnBusy(int attempt);

 private:
  std::string file_;
  std::chrono::milliseconds busyTimeout_;
  sqlite3* db_ = nullptr;
  unsigned long lastCounter_ = 0;
  std::chrono::steady_clock::time_point lastProgress_;
};

// A RegistryError whose text is `what`, a colon and the connection's error message; when another
// program holds the store locked, a SqliteLockedError that says so.
[[noreturn]] void ThrowSqliteError(const SqliteConnection& connection, std::string_view what);

}  // namespace ostrel
