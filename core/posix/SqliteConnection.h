#pragma once

#include <chrono>
#include <string>
#include <string_view>

struct sqlite3;

namespace ostrel {

// One open SQLite database connection, closed when this object goes away.
class SqliteConnection {
 public:
  enum class Mode { ReadOnly, ReadWrite };

  // Opens the existing database file `file` (never creates it). Throws RegistryError.
  SqliteConnection(const std::string& file, Mode mode, std::chrono::milliseconds busyTimeout);
  ~SqliteConnection();

  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Runs SQL text without parameters (fixed statements only). Throws RegistryError.
  void Execute(const char* sql);

  // The connection's last error message.
  std::string ErrorMessage() const;

  sqlite3* Handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// A RegistryError whose text is `what`, a colon and the connection's error message.
[[noreturn]] void ThrowSqliteError(const SqliteConnection& connection, std::string_view what);

}  // namespace ostrel
